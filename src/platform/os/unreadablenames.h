#pragma once
// Files whose names the folder listings of the toolkit leave out: names that are no text of the
// file system's encoding, which no path the program makes can name.
#include <QString>
#include <QStringList>

namespace os {

// The plain files of the folder (hidden ones aside) whose names are no text of the file system's
// encoding, each byte that is none shown as a replacement character, in name order. A folder that
// cannot be read has none.
QStringList filesWithUndecodableNames(const QString& folder);

}  // namespace os
