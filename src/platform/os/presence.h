#pragma once
// Who has a database file open, across the workstations that share its folder. SQLite alone does
// not tell: a connection between statements holds no lock, so another program could remove or
// replace the file under it. A program with the file open keeps a shared lock on one byte of the
// file itself; what needs the file to itself takes that byte exclusively.
//
// The lock is on the file, not on a name beside it: hard links, symbolic links, other mounts and
// other paths of one file meet in one lock, and whoever may open the database may take it, as the
// database's own permissions rule (no lock file that another user's umask could keep from the
// others, nor one whose name a link, a pipe or a folder could take). The byte lies far past any
// end a file reaches and apart from the bytes SQLite locks, so it changes nothing that SQLite or a
// reader sees, also on a share that enforces its locks. The locks are those of open file
// descriptions, which shared drives honour and which go with the process that held them, so a
// killed program is present no longer.
//
// A process keeps one description of a file for all its presences on it, locked as the strongest
// of them needs: a lock of a second description would meet the first as another program's, and
// closing any descriptor of a file drops the locks SQLite holds on it through its own, so the one
// description stays open until the last presence on the file ends.
#include <QByteArray>
#include <QString>

#include "platform/vb/error.h"

#include <functional>
#include <optional>

struct flock;

namespace os {

// The byte of a file that presences lock: far past the largest database SQLite can make (2^48 bytes)
// and apart from the bytes it locks (from 2^30 on, a few hundred). A lock of every byte a file
// holds stops short of it.
inline constexpr qint64 presenceByte = qint64(1) << 62;

// A file by what stays with it under every path: device and inode.
struct FileId {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileId&) const = default;
};
size_t qHash(const FileId& file, size_t seed = 0) noexcept;
// The file the path leads to, links followed; none when there is none.
std::optional<FileId> fileIdOf(const QString& path);

class Presence {
public:
    enum class Kind { Shared, Exclusive };
    // Whether the presence has the file open (a connection) or only holds it (a hold of the file to
    // this program alone, while it is replaced or removed).
    enum class Use { Open, Hold };

    // The presence of this program on the regular file the path (a native path) leads to. A holder
    // of the contrary kind is waited for as long as fileLockWait() (lockedfile.h) gives; a file put
    // in the name's place while it waits is the one taken. Errors naming the file: 53 when there is
    // none; 70 when another program keeps it beyond the wait; MissingRight (70, saying which right)
    // when this user may not write it and the kind is exclusive, or may not open it at all; 75 when
    // it is no regular file or its file system takes no lock, or keeps locks from reaching other
    // programs (a second description of the file's own is granted the lock contrary to the one the
    // first holds): a program that may not be seen is not let in.
    Presence(const QString& path, Kind kind, Use use = Use::Open);
    ~Presence();
    Presence(const Presence&) = delete;
    Presence& operator=(const Presence&) = delete;

    const FileId& file() const { return file_; }
    // The first bytes of the file, read through the description the presence keeps, as a descriptor
    // of its own closed again would drop the locks SQLite holds on the file.
    QByteArray readStart(qint64 size) const;

private:
    FileId file_;
    Kind kind_;
    Use use_;
};

// A refusal for a right this user lacks on the file: error 70 naming the file and the right.
class MissingRight : public vb::Error {
public:
    using vb::Error::Error;
};

// What a look at the file tells of other programs' presences on it, this program's own aside.
// A file whose presences cannot be looked at (it may not be opened, the look fails) may have a
// program inside: Unknown, which everything that needs the file to itself takes as present.
enum class Elsewhere { None, Present, Unknown };
Elsewhere presenceElsewhere(const QString& path);

// Whether the file the path (a native path) leads to is had: open in this program (a presence for
// Use::Open), or present in another program, or not to be looked at. A file this program only
// holds is in no other use.
bool isPresent(const QString& path);
// Whether another program is present on the file (or may be: Unknown), this program's own
// presences aside.
bool isPresentElsewhere(const QString& path);
// The system's call that sets and tests the locks of presences (fcntl with F_OFD_SETLK and
// F_OFD_GETLK). Tests may put another in its place (one that grants every lock, as a share that
// forwards all locks as one owner's does, whatever it answers when asked about them); an empty
// function restores the system's.
using LockCall = std::function<int(int handle, int command, struct flock* lock)>;
void setLockCall(LockCall call);

// The description this process keeps of the file under the path for its presences, through which
// the file is read or flushed without a descriptor of the caller's own (closing any descriptor of
// a file drops every lock the process holds on it, SQLite's included); -1 when it keeps none.
// `open` tells whether a presence of it is a connection's (Use::Open).
int keptDescription(const QString& path, bool* open = nullptr);

// A read lock on bytes of a file this process holds, through its presence's description, while the
// object lives: on the byte SQLite's writers lock first, say, so that no program of any kind has a
// write under way or begins one meanwhile, without this program opening the file through SQLite
// (which would roll back a journal a crash left, and whose closing drops locks). Taken again inside
// itself as often as asked: the bytes are let go with the outermost. Error 70 naming the file while
// another program holds the bytes: at once, or, `waited`, when it still holds them after as long as
// fileLockWait() (lockedfile.h) gives, asleep meanwhile as a presence waits. Nothing is held for a
// file this process keeps no presence on.
class BytesHeld {
public:
    BytesHeld(const QString& path, qint64 start, qint64 length, bool waited = false);
    ~BytesHeld();
    BytesHeld(const BytesHeld&) = delete;
    BytesHeld& operator=(const BytesHeld&) = delete;

private:
    std::optional<FileId> file_;
    qint64 start_ = 0;
    qint64 length_ = 0;
};

// Error 70 naming the file when isPresent: with the reason where the file could not be looked at.
void refusePresent(const QString& path);
// Error 70 naming the file, for what presenceElsewhere found (not None).
[[noreturn]] void raisePresent(const QString& path, Elsewhere found);

}  // namespace os
