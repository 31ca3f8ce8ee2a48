#pragma once
// Reads a bar code's module pattern back through an independent reader (zbarimg of zbar-tools):
// the pattern ("1" dark, "0" light) is drawn three pixels a module with a light margin around it.
#include <QString>

// The reader's path; empty when zbar-tools is not installed.
QString barcodeReader();
// The text the reader decodes with only the symbology enabled ("code39", "ean13"); empty when it
// reads nothing.
QString decodeBarcode(const QString& pattern, const QString& symbology);
