#pragma once
// Checks of XML text before it is used or handed on: whether a file the program wrote is
// well-formed, and whether outside input declares entities of its own.
#include <QByteArray>
#include <QString>

struct _xmlDoc;

namespace xml {

// Whether the bytes are one well-formed XML document, read without any outside file or network;
// the parser's first complaint goes into `problem`.
bool isWellFormed(const QByteArray& bytes, QString* problem = nullptr);
// Whether the document's internal subset (its DOCTYPE's own declarations) declares entities; a
// document that cannot be read declares none. Read without expanding anything.
bool declaresEntities(const QByteArray& bytes);
// The same of a document already read.
bool declaresEntities(const _xmlDoc* doc);

}  // namespace xml
