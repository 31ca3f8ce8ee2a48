#pragma once
// Machine files made readable: a letter print file printed as letters, and a record of the banks'
// reference-payment file as a report line.
#include <QIODevice>
#include <QString>
#include <QtGlobal>

namespace dormant {

// Prints the letters of a letter print file (DOS code page; each print line a carriage-control
// character, a font code and the text; "EPLK" lines part the letters, each of which begins a
// page). Mode 2 prints the first three letters only. Traps nothing: a failure goes to the caller.
void se_TulostaKirjetiedosto(const QString& tiedosto, qint16 tapa);

// A reference-payment record as a report line: a batch record as its date and identifiers, a
// payment record in fixed columns, a summary record as counts and totals (after a rule of 80
// dashes written to the report file the caller keeps open); any other record as it is.
QString fe_KtlTietueTekstiksi(const QString& tietue, QIODevice& raportti);

}  // namespace dormant
