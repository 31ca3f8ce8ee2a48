#pragma once
// Files and folders as the routines see them. Paths arrive as the routines write them
// ("c:\kansio\tiedosto.txt", a data root with "/" separators); a failure throws vb::Error with
// the run-time's number (53 file not found, 58 file already exists, 61 disk full,
// 70 permission denied, 75 path/file access error, 76 path not found). No writer here writes,
// replaces or removes a database the program holds (heldfiles.h): 70, naming the file.
//
// The Windows attributes map to what the file system has: a name beginning with "." is
// hidden, a file without write permission is read-only.
#include <QIODevice>
#include <QString>
#include <QStringList>

class QFile;

namespace os {
class NameForm;
}

#include <functional>
#include <system_error>

namespace os {

// The native path for a path text: "\" and "/" both separate, a leading drive letter stands for
// the drive root (environment.h). A relative text gives an empty path: the program never relies
// on its current folder.
QString nativePath(const QString& path);
// Whether a path text begins with a drive letter and its colon ("c:", "Z:\…").
bool startsWithDrive(const QString& path);

// Wildcards of a directory search ("*", "?"), matched without regard to letter case as the
// desktop's searches do; a mask ending in ".*" also matches a name without an extension.
bool hasWildcards(const QString& name);
bool matchesMask(const QString& name, const QString& mask);

// A plain file: a file (or a link to one) that is not hidden.
bool isPlainFile(const QString& path);
bool isFolder(const QString& path);
// A program that only its owner can change: a regular executable file owned by the user or by
// root, which neither it nor its folder lets group or others write. A link counts as the file
// it names, and the folders of both must pass.
bool isTrustedProgram(const QString& path);
// A folder that can be entered.
bool canEnterFolder(const QString& path);

// The names of the plain files of a folder that match a mask, in name order. A folder that
// does not exist has none; one that cannot be read throws. A name holding a "\" is left out:
// joined to its folder as a path text it would name another file.
QStringList plainFiles(const QString& folder, const QString& mask = QStringLiteral("*"));
// The names of the plain files that plainFiles leaves out for the "\" they hold, in name order,
// so that a caller can say which files it could not take.
QStringList filesNamedWithBackslash(const QString& folder, const QString& mask = QStringLiteral("*"));

// Copies a file. The target is written completely before it replaces an older one, so a
// failed copy leaves the old target as it was; a file is never copied onto itself. A link under
// the target's name is replaced by the copy: what it leads to is never written. A database a
// connection of this process has open is refused (70 naming it): it is copied through SQLite, as a
// descriptor of the copy's own, closed again, would drop the locks SQLite holds on it; one this
// process only holds is read through the hold's description (presence.h).
void copyFile(const QString& source, const QString& target, bool overwrite);
// The same for copies made many at a time, such as a backup: the kernel copies the bytes, and
// the copy is not waited for to reach the disk (the system writes it out in its own time).
void copyFileCached(const QString& source, const QString& target, bool overwrite);
// The same from a file already open for reading, from its start; its position is not moved.
void copyFileCached(const QFile& from, const QString& target, bool overwrite);
// A file that replaces another (a copy above, replaceFile's across file systems, writeWholeFile's
// and a SaveFile's new content) is written beside it first under a partial name, "." + the
// target's name + ".kopio-" + six of A–Z, a–z and 0–9 (the target's name cut short where the whole
// would be longer than a name may be), while its writer holds the run lock of it (runlock.h), and
// then renamed over the target. This removes the partial files that writers into the folder left
// when a kill ended them: regular files of exactly that form, letter case included, that no writer
// holds. That of a writer still at work stays, and so does every other file, also one whose name
// only resembles the form. writeWholeFile, a SaveFile, copyFile and replaceFile's copy call it at
// every write, a copy made many at a time leaves it to its caller.
void removeAbandonedCopies(const QString& folder);
// Run when a partial file is complete, before it takes its target's name: tests end a writer
// there.
std::function<void(const QString& target)>& beforePlacing();
// Puts a file in the place of another, replacing one there, and leaves nothing under its old name.
// Within one file system it is renamed; across file systems, where no rename reaches, it is copied
// beside the target, flushed to the disk and renamed over it, and then removed. Either way the
// target is at every moment the old file or the whole new one.
void replaceFile(const QString& source, const QString& target);
// Gives the file `source` the name `target` in one step only when nothing has that name: false,
// the source left as it was, when something has (also another program's file put there meanwhile).
// The file is on the disk before it takes the name. Where the file system has no rename that
// replaces nothing (a network share), a second name made by a hard link does the same.
bool placeWithoutReplacing(const QString& source, const QString& target);
// The file system's rename that replaceFile tries first. Tests may put another in its place (one
// that refuses to cross file systems, say); an empty function restores the system's.
using RenameFunction = std::function<std::error_code(const QString& from, const QString& to)>;
void setRename(RenameFunction rename);
// Puts a folder in the place of an empty one, or of none, by one rename of the file system's (the
// one setRename may replace). Error 75 when it cannot.
void replaceEmptyFolder(const QString& source, const QString& target);
// The file system's removal of one name, a file or an empty folder, that the removals of this
// layer go through. Tests may put another in its place (one that keeps a placeholder name for a
// file still open, as network shares do); an empty function restores the system's.
using RemoveFunction = std::function<std::error_code(const QString& path)>;
void setRemove(RemoveFunction remove);
// Waits until the whole content of the file is on the disk: a file written without waiting, before
// it takes the place of one that must survive a power failure. 53 when there is no such file. A
// file this process keeps a presence on is flushed through the presence's description.
void flushToDisk(const QString& path);
// Whether a link may be written through to the file it leads to, asked with that file's canonical
// path as it was opened for the write.
using LinkTargetRule = std::function<bool(const QString& target)>;
// Makes the bytes the whole content of the file the path names. A path with nothing there gets a
// new file and a regular file (one its owner may write) is replaced by a complete new copy, on the
// disk before it is renamed over it, so a failed write leaves the old content. Through a link that
// leads to a regular file that file is replaced so, by a copy made beside it: the link stays, and
// nothing is renamed in the link's folder; a target the rule refuses is not written (70). A path
// that leads to anything else (a pipe, a device, a folder, a link to nothing) is left as it is: 75.
// `handle` gets the number under which the new file was open for writing.
void writeWholeFile(const QString& path, const QByteArray& bytes, int* handle = nullptr,
                    const LinkTargetRule& mayFollow = {});
// The same of content made as it is written, for a file of many megabytes: `write` hands its pieces
// in order to the function it is given. A failure while writing leaves the old file as it was.
using PieceWriter = std::function<void(QByteArrayView piece)>;
void writeWholeFileInPieces(const QString& path, const std::function<void(const PieceWriter& put)>& write,
                            const LinkTargetRule& mayFollow = {});
// As writeWholeFile, without waiting for the disk: for a record of a run that other programs read
// only while the run lasts, which a crash ends together with the record's worth. The record still
// takes its name whole.
void writeWholeRunRecord(const QString& path, const QByteArray& bytes);
// A name of one entry directly inside a folder: not empty, no "/" or "\", not "." or "..".
bool isPlainName(const QString& name);
// Removes what the form names: the entry `name` directly inside `folder`, only when the form
// matches it exactly and it is a regular file there, reached without following a link. A link, a
// pipe, a folder under the name is left (75), so is a read-only file (75) and a database the
// program holds (70); nothing there, nothing done. A name of a form with a random part goes only
// when no run holds it by its run lock (runlock.h): the file of a run still at work is left as it
// is.
void removeOwnFile(const QString& folder, const NameForm& form, const QString& name);
// Removes what the form names when it is an empty folder: the folder `name` directly inside the
// folder `parent`, only when the form matches it exactly and it is a real folder there (no link)
// that holds nothing. A name the form does not make is refused (75); a folder that holds anything,
// a link or anything but a folder under the name stays. Gives whether it removed the folder.
bool removeOwnEmptyFolder(const QString& parent, const NameForm& form, const QString& name);
// Removes the path the user chose (a dialog's answer): the named entry itself, a link as the link,
// never what it leads to. 53 when nothing or a folder is there, 75 for a read-only file, 70 for a
// database the program holds (heldfiles.h).
void removeChosenFile(const QString& path);
// Removes the folder the user chose, `name` directly inside the folder `parent`, with its plain
// files, following no link: the folder is opened as what it is at that moment (error 76 when it
// is a link or no folder), and its entries are removed through that opening, so that a folder
// swapped for a link meanwhile takes nothing outside with it. Subfolders and hidden files are
// left, and then the folder too, but for the lock files of SettingsLock (lockedfile.h), which go
// with the plain files; gives whether the folder is gone. A read-only file is refused (75), and so
// is a database the program holds (70), before anything is removed.
bool removeChosenFolderWithFiles(const QString& parent, const QString& name);
// Creates one folder; its parent must exist and the folder must not.
void createFolder(const QString& path);
qint64 fileSize(const QString& path);
// Whether two native paths name one file, through links, ".." and other names of it alike.
// A path that names nothing is no file's.
bool isSameFile(const QString& a, const QString& b);
// The test isSameFile makes. Tests may put another in its place (one that, like two mounts of one
// folder, cannot tell that two paths name one file); an empty function restores the system's.
using SameFileFunction = std::function<bool(const QString& a, const QString& b)>;
void setSameFileCheck(SameFileFunction check);
// A folder that only the current user can enter, read and write: made so when missing; one
// already there must be a real folder (no link) of this user, and loses what group and others
// could do. Error 70 otherwise.
void ensurePrivateFolder(const QString& path);

// Opens an outside file (a native path) for reading only when it is a regular file (or a link to
// one) at the moment it is opened, without waiting for the writer of a named pipe: a pipe, a
// device or a folder in a file's place would block a reader or feed it without end. Gives false
// when the file cannot be opened or is no regular file; `file` is then left closed. `mode` may add
// QIODevice::Unbuffered to reading, for a reader that looks at a few bytes and reads the rest
// through the descriptor.
bool openRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode = QIODevice::ReadOnly);
// The same, raising the read error of raiseReadError (75 for anything but a regular file).
void openRegularFileOrRaise(QFile& file, const QString& path, QIODevice::OpenMode mode = QIODevice::ReadOnly);
// Opens a file the program itself made (a plan, a mark, a counter, a setting, a marker) for
// reading: the entry `name`, a plain name (isPlainName), directly inside `folder` (a path text),
// only when it is a regular file there, reached without following a link at its name, opened
// without waiting for the writer of a pipe. Missing when nothing has the name (or the folder is
// missing); Refused, `file` left closed and the entry as it is, for anything else: a name that is
// no plain name, a link, a pipe, a device, a folder, a file that cannot be read.
enum class OwnFile { Opened, Missing, Refused };
OwnFile openOwnFile(QFile& file, const QString& folder, const QString& name);
// Opens an outside file (a native path) for adding to its end, made when missing, on the same
// terms: a pipe without a reader, a device or a folder in its place gives false at once.
bool openRegularFileForAppend(QFile& file, const QString& path);

// Lets the owner write the file `name` directly inside `folder`, its other modes kept, when it is
// a regular file there. A link is left as it is: what it leads to, maybe outside the folder, is
// not touched.
void allowOwnerWrite(const QString& folder, const QString& name);

// The run-time's error for a file (a native path) that could not be opened or saved: 76 when
// its folder is missing, 53 when a file to read is missing, 70 when permission is lacking or the
// program holds the file as a database, otherwise 75 (a folder in place of the file among them).
[[noreturn]] void raiseReadError(const QString& path);
[[noreturn]] void raiseWriteError(const QString& path);

}  // namespace os
