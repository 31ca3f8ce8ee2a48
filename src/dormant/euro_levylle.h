#pragma once
// The family's further disk outputs of recordsets: fixed-width text reports laid out from the
// recordset printer's column specification (titles, widths in centimetres, format codes) with
// column totals, a table of equal columns, ";"-separated pieces, and an address sheet for a
// mailing service. The pieces go into a file the caller has opened and stays open; text is
// written in Windows-1252 with CR LF line ends, the address sheet in the DOS code page.
#include <QFileDevice>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace jet {
class Recordset;
}

namespace dormant {

// Asks for a file and writes the report: title, company name, subtitles, the table between rules
// and the totals line, which ends without a line break. The three arguments after the formats
// stand where the recordset printer takes its spare text and font; they are not used.
void se_RsLevylleTxt(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                     const QString& sarakeotsikot, const QString& leveydet, const QString& muodot, const QString&,
                     qint16, const QString&, bool eiIlmoitusta = false);
// The table alone into the open file, its totals line ended by a line break.
void se_RsLevylleTxtPatka(QFileDevice& tiedosto, jet::Recordset& rs, const QString& sarakeotsikot,
                          const QString& leveydet, const QString& muodot, const QString&, qint16, const QString&,
                          bool eiIlmoitusta = false);
// Columns of 15 characters (the first of its own width when given) with the totals of the
// Double columns; the titles right-aligned unless `vasenOtsikko`.
void se_RsLevylleTasa(jet::Recordset& rs, QFileDevice& tiedosto, std::optional<qint16> ekanLeveys = std::nullopt,
                      bool vasenOtsikko = false);
// The field names, then every record, every value in double quotes; each followed by ";".
void se_RsLevylleCsvPatka(jet::Recordset& rs, QFileDevice& tiedosto);
// The same of the fields 3, 7 and 25.
void se_RsLevylleCsvPatkaWINQH(jet::Recordset& rs, QFileDevice& tiedosto);
// Asks for a file and saves the addresses ordered by `paikka` and `osoite` as lines of four
// 25-character upper-case fields.
void se_rsTallennaLakana(jet::Recordset& rs);

}  // namespace dormant
