#pragma once
// What the writers of files.h and savefile.h add for the program's own files: an append that
// follows no link and waits on no pipe, a file made only where nothing has its name, and a save
// file opened for writing. Code outside this layer opens no file for writing in any other way.
#include <QByteArray>
#include <QString>

#include <functional>

namespace os {

class SaveFile;

// Adds the bytes to the end of the file (a path text) as it is at that moment, under its lock, so
// that two workstations appending at once each keep their lines: all of them or none, on the disk
// before it returns. The file is made when missing, and written only when it is a regular file
// reached without following a link at its last step (the folders above may be links, as for the
// other writers), opened without waiting for the reader of a named pipe: a link there, wherever it
// leads, a pipe, a device or a folder is refused, and nothing is written to it or through it. What
// refuses the bytes raises the run-time's error with the file's name in its text: 76 when the
// folder is missing, 70 when permission is lacking, else 75 (61 for a full disk); a folder that
// lets no file be made in it or renamed over the file (a read-only one, a shared one with the
// sticky bit and another user's file) is 70 naming the folder. Appenders waiting for one another
// have their turns in the order they came (FileLock, lockedfile.h), each within the lock wait.
// openRegularFileForAppend of files.h opens a file on the same terms for a writer of many lines.
// The bytes go in whole or not at all for every reader, however the run ends: the file with them
// is written beside the old one and takes its name complete, keeping the old one's mode and, where
// the process may, its owner. A read-only file is refused (70).
void appendToFile(const QString& path, const QByteArray& bytes);
// Removes a file that appendToFile adds to (a path text) in the appenders' turn: an append under
// way ends first and is removed with the file, and one that comes after makes the file anew, so
// that no append puts the old content back. Only a regular file reached without following a link
// at its name goes: anything else there is left, and so is a read-only file (75); a database the
// program holds is 70. 53 when nothing has the name.
void removeAppendedFile(const QString& path);
// Run before each step of appendToFile that reaches the file system, the step's name given: tests
// end a program there.
std::function<void(const QString& step)>& beforeAppendStep();

// Makes a file (a native path) holding the bytes only when nothing has its name, a link that leads
// nowhere included, so that of two makers only one succeeds: false when something has the name.
// Another failure raises the run-time's error; a file not written whole is removed (61).
bool createNewFile(const QString& path, const QByteArray& bytes = {});

// Opens the save file for writing; false as QFile::open gives it.
bool openForWriting(SaveFile& file);

}  // namespace os
