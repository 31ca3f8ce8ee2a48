#pragma once
// Any recordset as text for a spreadsheet or an editor: tab-separated rows on the clipboard
// (plain, turned on its side, or with a line of sums), a tab-separated text file opened in an
// editor or a named program, a ";"-separated CSV file, and the paste that turns tab-separated
// clipboard rows into new records. Columns are the recordset's fields in field order.
//
// Clipboard rows: fields separated by one TAB, every line ended by CR LF, each CR and LF inside
// a value turned into a blank. Files are written in Windows-1252 with CR LF line ends. The
// writers move through the recordset they are given and leave it after its last record; pass a
// clone to keep a window's place.
#include <QString>
#include <QStringList>

#include <optional>

namespace jet {
class Recordset;
}

// The rows on the clipboard. A non-blank jataViimeinenPois leaves the last field out of the rows
// (the title line still names every field). Titles holding ";" are a list naming the fields in
// order; any other text makes the field names the titles; without titles no title line.
void se_RsLeikepoydalle(jet::Recordset& rs, const QString& jataViimeinenPois = {},
                        const std::optional<QString>& otsikot = std::nullopt);
// One line per field: its name, then its value in every record.
void se_RsLeikepoydalleKorttimuodossa(jet::Recordset& rs);
// The rows, after a question optionally with a title line, and a last line holding the sum of
// every Double field.
void se_RsLeikepoydalleSummineen(jet::Recordset& rs);

// Writes the recordset as a tab-separated file (the given heading lines, an empty line after
// them when the first is given, the column titles, then the records, every cell followed by a
// TAB) and opens it: in the user's text editor without a program or with "NOTEPAD", otherwise
// with the named program.
void se_RsRuudulleMuistioonTab(jet::Recordset& rs, const QString& tiedosto,
                               const std::optional<QString>& rivi1 = std::nullopt,
                               const std::optional<QString>& rivi2 = std::nullopt,
                               const std::optional<QString>& rivi3 = std::nullopt,
                               const std::optional<QStringList>& sarakeotsikot = std::nullopt,
                               const std::optional<QString>& ohjelma = std::nullopt);
// Asks for a file and writes the recordset into it as CSV: the field names, then every record,
// every cell in double quotes and followed by ";".
void se_RsLevylleCsv(jet::Recordset& rs);

// After the user agrees, appends the clipboard's tab-separated rows to the recordset as new
// records, converting each value by its field's type, and leaves the recordset on its last
// record. LF, CR LF and CR all end a row. The rows go in all together or, after a failure
// (reported), none of them.
void se_RsLeikepoydalta(jet::Recordset& rs);
