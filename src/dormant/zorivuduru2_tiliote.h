#pragma once
// A bank account statement file (the Finnish banks' fixed-position TITO records) as a printable
// HTML page of A4 sheets, written into the company folder and opened in the browser.
#include <QString>

namespace dormant {

// Writes "~<name>.htm" into the company folder from the statement file and opens it. Every text
// taken from the statement is escaped; the page is in ISO-8859-15 as it declares. A file that
// cannot be read, one of more than 10,000 lines, or a page that cannot be written is a failure
// for the caller (vb::Error), and then nothing is opened.
void se_TiliotteenHtmlTuloste(const QString& tiedosto);
// The ISO 646 Finnish letters "}{|][\" as åäöÅÄÖ; "" after a failure, which is reported.
QString fe_7bitToAnsi(const QString& teksti);

}  // namespace dormant
