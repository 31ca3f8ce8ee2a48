#pragma once
// Turning an XML document into an HTML page with an XSLT 1.0 stylesheet (libxslt). The document
// is outside input: it is parsed without loading its DTD or any outside entity and without the
// network, a document that declares entities of its own is refused, and a stylesheet it names
// for itself is never applied. The stylesheet may not write files, create folders or reach the
// network while it runs. A document over 32 MiB is refused, and a transformation stops after a
// fixed number of steps.
#include <QString>

namespace xml {

// Applies the stylesheet file to the document file and writes the result, as the stylesheet's
// output declaration says, to the page file. The page appears only when it is complete.
// Failures throw vb::Error: the run-time's file errors for files that cannot be read or written
// (53, 70, 75, 76), and 5 with the parser's or processor's message for a document or
// stylesheet that is not well-formed or a transformation that fails.
void transformToFile(const QString& document, const QString& stylesheet, const QString& page);

}  // namespace xml
