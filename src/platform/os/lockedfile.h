#pragma once
// Files that two workstations write under one name: a payment file that both put in place or add
// to, a settings file that both change. The writers take turns under a lock (the byte-range lock
// that shared drives honour, as runlock.h takes it). A writer waits for another's lock at most as
// long as the database layer waits for one (platform/lockwait.h): a lock not had by then is error
// 70 naming the file, and nothing is written.
#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace os {

class WritersLine;

// What a run saw under a name when it looked: nothing, or a file of this identity and state. A
// link is seen as the link.
struct FileSeen {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0;  // in nanoseconds
    bool operator==(const FileSeen&) const = default;
};
FileSeen lookAt(const QString& path);

// The lock of the regular file under a name, held while the object lives, for writers that write
// the file in place (an append). Another writer's lock is waited for, asleep: writers hold it only
// while they write, never while they ask anything, and those that wait have it in the order they
// came (the line SettingsLock's writers wait in, on the lock file beside the file, which the last in
// line removes). Once it has the lock, the writer checks that the name still holds the file it
// locked, and locks the new one when another put it there meanwhile. A link to a regular file
// leads to the file locked. Nothing is held when nothing is under the name
// (unless `create`, which makes an empty file there, never through a link that leads nowhere) or
// when the file cannot be opened for writing; anything but a regular file is error 75.
class FileLock {
public:
    explicit FileLock(const QString& path, bool create = false);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return handle_ >= 0; }
    int handle() const { return handle_; }

    // Run when a writer (of a FileLock or a SettingsLock), a database's presence (presence.h) or a
    // database statement finds the lock held by another, before it waits for it, the path given:
    // tests let the holder go on from there.
    static std::function<void(const QString& path)>& beforeWaiting();

private:
    std::unique_ptr<WritersLine> line_;
    int handle_ = -1;
};

// The turn of the writers of a file (a native path) that they replace whole by a rename (a
// settings file: each writer reads it, changes it and puts the new file in its place), held while
// the object lives. Every writer of the file, a change of one key or a save of a whole form, holds
// it from its read to its rename. The lock is not on the file, which each rename replaces, but on
// a lock file beside it that nothing replaces: "." + the file's name + ".lukko" (the name cut short
// where the whole would be too long), beside the file the path leads to through its links and
// whatever path leads to its folder, so that the writers of one file meet there whichever name
// they came by. It is made when missing with the group and mode of the file, so that whoever may
// write the file may take its turn, and removed by the last writer out. The writers have their
// turns in the order they came: one that comes back for its next turn while others wait goes after
// them, so that one writing many times over does not keep another out, and one that gave up its
// wait, was killed or stands stopped in the line holds nobody up. A writer who may not write the
// file, or a path that leads to no file a writer could write (a relative or empty one, a missing
// folder, a pipe), holds nothing and makes nothing: the write is refused as it would be without.
// Error 75 when anything but the program's own lock file has the lock file's name (a link, a pipe,
// a folder, a hard link to another file, a file of other content), which is left as it is; 70 when
// the lock file there is one this user may neither write nor take away.
class SettingsLock {
public:
    explicit SettingsLock(const QString& path);
    ~SettingsLock();
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

private:
    std::unique_ptr<WritersLine> line_;
};

// Whether the name (or, with `followLink`, what it leads to) still is the file open as `handle`: a
// lock file removed or replaced meanwhile is no longer the one the others lock.
bool stillNamed(int handle, const QByteArray& name, bool followLink = false);

// How long a writer waits for another's lock: the program's one wait (platform/lockwait.h), which
// tests shorten with setFileLockWait; a zero wait restores it.
std::chrono::milliseconds fileLockWait();
void setFileLockWait(std::chrono::milliseconds wait);

// Gives the complete file `source` the name `target` when the name still holds what `seen` saw:
// nothing (a rename that replaces nothing), or the same file unchanged, which is then replaced
// under its lock. False, the source left as it was, when the name holds anything else: a file that
// appeared, or changed, after the run looked. `underHold` runs right before a file it replaces
// is replaced, while the lock keeps every other writer out of it.
bool placeUnlessChanged(const QString& source, const QString& target, const FileSeen& seen,
                        const std::function<void()>& underHold = {});

// Makes the bytes the whole content of the file under `target` when the name still holds what
// `seen` saw, as placeUnlessChanged puts a file in place: written beside the target first, on the
// disk before it takes the name. False, nothing changed, when the name holds anything else.
bool writeWholeUnlessChanged(const QString& target, const QByteArray& bytes, const FileSeen& seen);


}  // namespace os
