#pragma once
// Files that two workstations write under one name: a payment file that both put in place or add
// to, a settings file that both change. The writers take turns under the lock of the file under
// the name (the byte-range lock that shared drives honour, as runlock.h takes it), and each checks
// once it has the lock that the name still holds the file it locked: a writer that put a new file
// in the name's place meanwhile left the lock on a file no longer under it, and the next writer
// then locks the new one.
#include <QByteArray>
#include <QString>

#include <functional>

namespace os {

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

// The lock of the regular file under a name, held while the object lives. Another writer's lock
// is waited for: writers hold it only while they write, never while they ask anything. A link to
// a regular file leads to the file locked. Nothing is held when nothing is under the name (unless
// `create`, which makes an empty file there, never through a link that leads nowhere) or when the
// file cannot be opened for writing; anything but a regular file is error 75.
class FileLock {
public:
    explicit FileLock(const QString& path, bool create = false);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return handle_ >= 0; }
    int handle() const { return handle_; }

    // Run when a writer finds the file locked by another, before it waits for the lock, the
    // path given: tests let the holder go on from there.
    static std::function<void(const QString& path)>& beforeWaiting();

private:
    int handle_ = -1;
};

// Gives the complete file `source` the name `target` when the name still holds what `seen` saw:
// nothing (a rename that replaces nothing), or the same file unchanged, which is then replaced
// under its lock. False, the source left as it was, when the name holds anything else: a file that
// appeared, or changed, after the run looked.
bool placeUnlessChanged(const QString& source, const QString& target, const FileSeen& seen);

// Makes the bytes the whole content of the file under `target` when the name still holds what
// `seen` saw, as placeUnlessChanged puts a file in place: written beside the target first, on the
// disk before it takes the name. False, nothing changed, when the name holds anything else.
bool writeWholeUnlessChanged(const QString& target, const QByteArray& bytes, const FileSeen& seen);


}  // namespace os
