#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace os {

// The single-byte code pages the program's files and the older Windows platform used.
// Qt 6 ships no conversions for these without ICU, so we keep our own tables.
enum class CodePage { Windows1252, Dos850, Iso8859_15 };

// Characters with no byte in the code page become '?', as the platform conversion did.
// The five bytes Windows-1252 leaves undefined read as the C1 controls of the same value and
// write back to themselves, so any byte string survives decode followed by encode.
QByteArray encode(const QString& text, CodePage page);
QString decode(const QByteArray& bytes, CodePage page);
// The same into a text that keeps its room, for a reader of very many lines.
void decodeInto(QString& text, QByteArrayView bytes, CodePage page);

// Whether the code page has a byte for the character.
bool hasCharacter(char32_t codePoint, CodePage page);

// Byte-string conversions between the DOS (OEM) and Windows (ANSI) code pages.
QByteArray oemToAnsi(const QByteArray& oem);
QByteArray ansiToOem(const QByteArray& ansi);

}  // namespace os
