#pragma once
// What the writers of files.h and savefile.h add for the program's own files: an append that
// follows no link and waits on no pipe, a file made only where nothing has its name, and a save
// file opened for writing. Code outside this layer opens no file for writing in any other way.
#include <QByteArray>
#include <QString>

namespace os {

class SaveFile;

// openRegularFileForAppend of files.h is the one way to add to the end of a file: made when
// missing, and written only when it is a regular file reached without following a link at its
// last step (the folders above may be links, as for the other writers), opened without waiting
// for the reader of a named pipe. A link there, wherever it leads, a pipe, a device or a folder
// gives false at once, and nothing is written to it or through it. This adds the bytes on those
// terms to a path text; what refuses them raises the run-time's error with the file's name in
// its text: 76 when the folder is missing, 70 when permission is lacking, else 75.
void appendToFile(const QString& path, const QByteArray& bytes);

// Makes an empty file (a native path) only when nothing has its name, a link that leads nowhere
// included, so that of two makers only one succeeds; false when it is not made.
bool createNewFile(const QString& path);

// Opens the save file for writing; false as QFile::open gives it.
bool openForWriting(SaveFile& file);

}  // namespace os
