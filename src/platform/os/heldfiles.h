#pragma once
// The files that databases are open in must not be written or removed by the program's file
// writers: an export saved under the open ledger's name would replace the ledger under this
// program's connections or another program's. The presence a program keeps on a database it has
// open tells (presence.h), from the program's start on; the writers of this folder ask before they
// write.
#include <QString>

namespace os {

// Error 70 naming the file (a native path) when this program or another has it open as a database
// (isPresent): what every writer of this folder asks before it writes or replaces a file. A file
// this program only holds to itself while it replaces it is in no other use.
void refuseHeldFile(const QString& nativePath);

}  // namespace os
