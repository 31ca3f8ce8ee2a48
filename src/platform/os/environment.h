#pragma once
// The program's surroundings: environment variables, its own folder and process, the user's
// folders, and the folder that stands for a drive letter written in a path.
#include <QString>

#include <functional>

namespace os {

// The value of an environment variable, an empty text when it is unset. USERPROFILE, which
// the routines use for the user's own folder, reads the home folder where it is not set.
QString environmentVariable(const QString& name);

// The folder of the program file. Tests may point it elsewhere; an empty text restores it.
QString programFolder();
void setProgramFolder(const QString& folder);

// The program file's name without folder and extension.
QString programName();

qint64 processId();

QString homeFolder();
QString documentsFolder();

// The folder that a drive letter ("c:", "Z:\") of a path stands for: the user-local folder,
// by default the home folder. Tests point it at a temporary folder; an empty text restores it.
QString driveRoot();
void setDriveRoot(const QString& folder);

// The folder of the removable medium that the older diskette tools write to and read from, with
// its trailing separator: "a:\" on Windows; elsewhere the first mounted volume (in name order)
// of the user's media mount folders, an empty text when none is mounted. A setting or a test
// points it at a folder of its own; an empty text restores the search.
QString removableMedium();
void setRemovableMedium(const QString& folder);

// Milliseconds since the system started, from a monotonic clock. Tests may replace the source;
// an empty function restores the system's.
qint64 tickCount();
void setTickCount(std::function<qint64()> source);

}  // namespace os
