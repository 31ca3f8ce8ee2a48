#pragma once
// What the report outputs and imports share: their files (opened with the run-time's error
// numbers, text in the ANSI code page out, lines with any line ends in), the texts and sums of
// field values, and changes to a table made all together or not at all.
#include "platform/os/codepage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QFile;
class QFileDevice;
namespace os {
class SaveFile;
}

namespace jet {
class Recordset;
}

namespace tulosteapu {

// Opens the file (a path as the routines write it) or throws the run-time's error: 76 path not
// found, 53 file not found, 70 permission denied, 75 any other access error (among them anything
// but a regular file: a named pipe is not waited on). A save file replaces its target only when
// it is committed complete.
void avaaLuettavaksi(QFile& tiedosto, const QString& polku);
void avaaKirjoitettavaksi(os::SaveFile& tiedosto, const QString& polku);
// Renames the complete copy over the target, or throws as above.
void valmis(os::SaveFile& tiedosto);

// Replaces the file as a whole with the text in Windows-1252.
void kirjoitaAnsi(const QString& polku, const QString& teksti);
// Writes the text in the code page into a file the caller has open; a short write is error 75.
void kirjoitaAvoimeen(QFileDevice& tiedosto, const QString& teksti, os::CodePage merkisto = os::CodePage::Windows1252);

// The file's lines in Windows-1252. LF, CR LF and CR all end a line; the line end of the last
// line gives no empty line after it.
QStringList lueAnsiRivit(const QString& polku);

// The text's lines by the same rule.
QStringList rivit(const QString& teksti);

// ---- values and sums of the text outputs ----

// A field value as the outputs write it: the run-time's general conversion (numbers and dates
// in the Finnish forms, so 12.5 gives "12,5"); Null gives the empty text.
QString arvoTekstina(const QVariant& arvo);
// The value text with every CR and every LF replaced by one blank, for one-line rows.
QString yksirivisena(const QVariant& arvo);
// The sum of the non-Null values of every Double field (0 for the other fields); the recordset
// keeps its place.
QList<double> doubleSummat(const jet::Recordset& rs);
bool onDouble(const jet::Recordset& rs, int kentta);
// A sum as the sum boxes and sum lines show it, "### ### ##0.00".
QString summaTekstina(double summa);

// True when the recordset has no rows to put out; then, when `ilmoita`, `viesti` is shown under
// the title.
bool tyhja(const jet::Recordset& rs, const QString& otsikko, bool ilmoita = true,
           const QString& viesti = QStringLiteral("Ei tulostettavia rivejä."));

// ---- all or nothing ----

// Runs the changes to the recordset's table in one transaction that holds the write lock from its
// start: the changes ask the user nothing. After a failure the table is as it was, the recordset
// reads it anew, `vaihe` gets a sentence that says so for the error report, and the failure goes
// on to the caller's trap.
void kaikkiTaiEiMitaan(jet::Recordset& rs, QString& vaihe, const std::function<void()>& muutokset);

}  // namespace tulosteapu
