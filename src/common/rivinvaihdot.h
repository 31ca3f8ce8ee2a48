#pragma once
// Line ends of received e-invoice files. Banks and operators send them with bare line feeds and
// often with several invoices on one line; the e-invoice reader reads line by line, so a file is
// tested first and, when needed, a copy is made in which every line ends with CR LF and every
// invoice ends its own line. Bytes are copied as they are: no character-set conversion.
#include <QString>

// True when the file holds a line feed that does not follow a carriage return directly. A file
// that cannot be read is reported and answers false.
bool finv_RivinvaihdotEpakunnossa(const QString& tiedosto);

// Writes the normalised copy of the source: every CR and every LF of the source ends a line (so
// a CR LF pair gives a line and an empty line), "</Finvoice>" ends a line, and every line of the
// copy ends with CR LF. The copy appears only when it is complete, so a failure (reported) leaves
// an older copy as it was; the result tells whether the copy was written.
bool finv_RivinvaihdotKuntoon(const QString& lahde, const QString& kopio);

// The name of the normalised copy: "_rivitetty" before the path's last four characters
// (invoices.xml gives invoices_rivitetty.xml).
QString rivitetynKopionNimi(const QString& tiedosto);
