#pragma once
// The partial file that the writers of files.h and savefile.h fill beside their target (see
// removeAbandonedCopies in files.h).
#include "platform/os/runlock.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <sys/types.h>
#include <unistd.h>
#include <utility>

namespace os {

struct FileSeen;

// The run-time's error for the errno of a failed system call.
[[noreturn]] void raiseErrno();
// The run-time's error of the number, its text naming the file (a native path).
[[noreturn]] void raiseNaming(int number, const QString& path);
// The run-time's error for the errno of a failed making, renaming or removal of the file `path` (a
// native path) in its folder: a refusal is the folder's (70, naming the folder), as it is the
// folder that lets names be made and replaced in it.
[[noreturn]] void raiseForFolder(const QString& path);
// The name form of the lock files of SettingsLock (lockedfile.h), beside the files they lock.
const NameForm& settingsLockName();
// Writes all the bytes at the handle's position, going on after an interrupted or short write.
void writeAll(int handle, QByteArrayView bytes);
// Copies all of one descriptor from its start to the other from its start: inside the kernel where
// it can, else through a buffer. The descriptors' positions are not used.
void copyBytes(int from, int to);
// The one rule of every writer that puts a new file in the place of another (a native path): a
// read-only file there is not replaced (70, naming it), and the new file, open under `handle`,
// takes the mode and, where the process may, the owner and group of the file it replaces. With
// nothing there (or anything but a regular file, a link among them) the new file keeps the mode it
// was made with, which the umask decided.
void takeOverRights(int handle, const QString& target);
// The same for the new file under the path `made` (a regular file of the process's own making).
void takeOverRightsOf(const QByteArray& made, const QString& target);
// Error 70 naming the file when a read-only regular file has the name (a native path): what a
// writer that will replace it asks before it writes anything.
void refuseReadOnly(const QString& target);
// Whether a regular file of this status is read-only to this process: its owner may not write it,
// or this process may not.
bool isReadOnlyFile(const QByteArray& path, mode_t mode);
// Removes the folder when it is empty; false when it stays. Anything but a folder is left.
bool removeEmptyFolder(const QString& path);
// Removes the entry and, for a folder (not a link to one), everything in it; false when anything
// stays.
bool removeTree(const QString& path);

// A descriptor closed when the scope ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

class PartialFile {
public:
    // Makes a new partial file under its run lock. Error 76 when the target's folder is missing,
    // 70 naming the folder when no file can be made there, 75 naming the target when no partial
    // file could be locked (none is left behind).
    explicit PartialFile(const QString& target);
    // A partial file not placed is removed.
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    int handle() const { return handle_; }
    QString target() const { return QFile::decodeName(target_); }
    // Closes the file written, its lock kept, until place() puts it in the target's place.
    void close();
    // Closes the complete file, on the disk first when asked (while still open), and renames it over
    // the target, whatever stands under the target's name: a link there is replaced, never written
    // through. A folder that lets no file of the writer's be renamed over the target (a read-only
    // one, a shared one with the sticky bit and another user's file) is 70 naming the folder.
    void place(bool toDisk);
    // Closes the complete file, on the disk first, and gives it the target's name when the name
    // still holds what `seen` saw (lockedfile.h); false, the file kept for another try, otherwise.
    bool placeUnlessChanged(const FileSeen& seen);

private:
    QByteArray target_;
    QByteArray path_;
    int handle_ = -1;
    bool placed_ = false;
    RunLock lock_;
};

}  // namespace os
