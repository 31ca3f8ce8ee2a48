#pragma once
// The SZDD form of the older desktop system's file compression tools: a 14-byte header (the
// signature, the method "A", the last character of the original name, the original length) and
// LZSS data over a 4096-byte window that starts full of blanks. Files written here expand with
// those tools, and theirs expand here.
#include <QByteArray>

namespace os {

// The compressed form of the bytes; `lastCharacter` is the character that the compressed file's
// name ("…_") stands in for, 0 when unknown.
QByteArray szddCompress(const QByteArray& data, char lastCharacter);
// The original bytes. A file that is not SZDD is error 75; one whose data ends before the
// length in its header is error 62.
QByteArray szddExpand(const QByteArray& packed);

}  // namespace os
