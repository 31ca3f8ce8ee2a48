#include "platform/os/presence.h"

#include "platform/os/lockedfile.h"
#include "platform/os/lockwaiting.h"
#include "platform/os/partial.h"
#include "platform/resettable.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <map>
#include <utility>
#include <vector>

namespace os {
namespace {

constexpr int fileNotFound = 53;
constexpr int permissionDenied = 70;
constexpr int accessError = 75;

using Clock = std::chrono::steady_clock;

// This process's description of a file and the presences it serves.
struct Described {
    int handle = -1;
    bool writable = false;
    short locked = F_UNLCK;
    int shared = 0;
    int exclusive = 0;
    int open = 0;  // presences for Use::Open
    // A second description of the file, opened as the first, which must be refused the lock
    // contrary to the first one's as another program would be: where it is granted, the file
    // system keeps locks from reaching other programs.
    int probe = -1;
    // The bytes held (BytesHeld) through the description, by start and length, and how often.
    std::map<std::pair<qint64, qint64>, int> bytesHeld;
    // Descriptors of the file opened beside the one kept, closed only with it (closing one earlier
    // would drop the locks SQLite holds on the file).
    std::vector<int> beside;
};

QMutex tableMutex;
// Never destroyed: a database held in a program-wide value is closed by the exit handlers, which
// may run after those of this file.
QHash<FileId, Described>& described()
{
    static auto* table = new QHash<FileId, Described>;
    return *table;
}

// Never destroyed, as the table above: the presences of databases closed at the exit still lock.
LockCall& lockOverride()
{
    static auto* call = new platform::Resettable<LockCall>;
    return **call;
}

// The locks of presences, through the system or what a test put in its place.
int lockCall(int handle, int command, struct flock* lock)
{
    if (const LockCall& call = lockOverride()) return call(handle, command, lock);
    return ::fcntl(handle, command, lock);
}

FileId idOf(const struct stat& info)
{
    return {quint64(info.st_dev), quint64(info.st_ino)};
}

struct flock bytesLock(short type, qint64 start, qint64 length)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return lock;
}

struct flock presenceLock(short type)
{
    return bytesLock(type, presenceByte, 1);
}

bool isHeldByAnother(int error)
{
    return error == EAGAIN || error == EACCES || error == EINTR;
}

// Error 70 for a conflict or a description that may not take the lock, 75 for a file system that
// takes none.
[[noreturn]] void raiseRefused(int error, const QString& path)
{
    raiseNaming(isHeldByAnother(error) || error == EBADF ? permissionDenied : accessError, path);
}

// Sets the lock, asleep in the kernel while another holds it, until the deadline (none: not waited
// for). A wait begins as a settings writer's does (FileLock's hook). False, errno telling why, when
// the lock is not had.
bool lockUntil(int handle, struct flock lock, std::optional<Clock::time_point> deadline, const QString& path)
{
    if (lockCall(handle, F_OFD_SETLK, &lock) == 0) return true;
    if (!isHeldByAnother(errno) || !deadline) return false;
    if (FileLock::beforeWaiting()) FileLock::beforeWaiting()(path);
    return lockWithin(handle, lock.l_type, lock.l_start, lock.l_len, *deadline);
}

// The regular file under the name opened for this process's presences, for writing where this user
// may write it; -1 with errno set otherwise. Opened without waiting for a pipe's other end.
int openDescribed(const QByteArray& name, bool& writable)
{
    constexpr int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int handle = ::open(name.constData(), O_RDWR | flags);
    writable = handle >= 0;
    if (handle < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        handle = ::open(name.constData(), O_RDONLY | flags);
    return handle;
}

[[noreturn]] void raiseMissingRight(const QString& path, const QString& right)
{
    throw MissingRight(permissionDenied,
                       vb::errorText(permissionDenied) + QStringLiteral(": ") + QDir::toNativeSeparators(path)
                           + QStringLiteral("\n") + right);
}

// Whether the probe's description is refused the lock contrary to `held`, which the file's own
// description holds, as another program would be. A lock is tested by taking it: a file system that
// forwards every lock as one owner's grants it (while it may well answer a question about the locks
// as if they met), and one that keeps locks on one machine lets every program in beside every other.
// Only where the probe may not take the contrary lock at all (a file this user may only read, whose
// contrary to a read lock is a write lock) is the question all there is to ask.
bool reachesOthers(int probe, short held)
{
    const short contraryType = held == F_WRLCK ? F_RDLCK : F_WRLCK;
    struct flock contrary = presenceLock(contraryType);
    if (lockCall(probe, F_OFD_SETLK, &contrary) == 0) {
        struct flock undone = presenceLock(F_UNLCK);
        lockCall(probe, F_OFD_SETLK, &undone);
        return false;
    }
    if (isHeldByAnother(errno)) return true;
    if (errno != EBADF) return false;
    struct flock asked = presenceLock(contraryType);
    return lockCall(probe, F_OFD_GETLK, &asked) == 0 && asked.l_type != F_UNLCK;
}

// Sets the lock the file's presences need: a contrary holder is waited for until the deadline,
// without the table's lock (a test's hook may take a presence meanwhile).
void relock(const FileId& id, Clock::time_point deadline, const QString& path)
{
    Described file;
    {
        const QMutexLocker lock(&tableMutex);
        file = described().value(id);
    }
    const short wanted = file.exclusive > 0 ? F_WRLCK : F_RDLCK;
    if (file.locked == wanted) return;
    if (wanted == F_WRLCK && !file.writable)
        raiseMissingRight(path, QStringLiteral("Tiedostoon ei ole kirjoitusoikeutta."));
    if (!lockUntil(file.handle, presenceLock(wanted), deadline, path)) raiseRefused(errno, path);
    {
        const QMutexLocker lock(&tableMutex);
        described()[id].locked = wanted;
    }
    if (!reachesOthers(file.probe, wanted)) raiseNaming(accessError, path);
}

void count(Described& file, Presence::Kind kind, Presence::Use use, int step)
{
    (kind == Presence::Kind::Exclusive ? file.exclusive : file.shared) += step;
    if (use == Presence::Use::Open) file.open += step;
}

// One presence less on the file: the description goes with the last, else keeps the lock the
// others need (a shared lock is had at once where an exclusive one was).
void leave(const FileId& id, Presence::Kind kind, Presence::Use use)
{
    const QMutexLocker lock(&tableMutex);
    const auto file = described().find(id);
    if (file == described().end()) return;
    count(*file, kind, use, -1);
    if (file->shared + file->exclusive > 0) {
        if (file->exclusive == 0 && file->locked == F_WRLCK) {
            struct flock shared = presenceLock(F_RDLCK);
            if (lockCall(file->handle, F_OFD_SETLK, &shared) == 0) file->locked = F_RDLCK;
        }
        return;
    }
    ::close(file->handle);
    if (file->probe >= 0) ::close(file->probe);
    for (const int handle : file->beside) ::close(handle);
    described().erase(file);
}

// The file's description, opened when this process has none yet; the file under the name now.
// A file found under the name but replaced before it was opened is looked at again.
FileId describe(const QString& path, const QByteArray& name)
{
    for (;;) {
        struct stat named {};
        if (::stat(name.constData(), &named) != 0)
            raiseNaming(errno == ENOENT || errno == ENOTDIR ? fileNotFound : accessError, path);
        if (!S_ISREG(named.st_mode)) raiseNaming(accessError, path);
        {
            const QMutexLocker lock(&tableMutex);
            if (described().contains(idOf(named))) return idOf(named);
        }
        bool writable = false;
        const int handle = openDescribed(name, writable);
        if (handle < 0 && errno == ENOENT) continue;
        if (handle < 0 && (errno == EACCES || errno == EPERM))
            raiseMissingRight(path, QStringLiteral("Tiedostoa ei saa avata."));
        if (handle < 0) raiseNaming(accessError, path);
        struct stat opened {};
        if (::fstat(handle, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(handle);
            raiseNaming(accessError, path);
        }
        // Opened before any connection of this process has the file: no descriptor of it is ever
        // closed while SQLite holds locks through another. Opened as the file's own, so that it
        // may take the lock contrary to that one's.
        bool probeWritable = false;
        const int probe = openDescribed(name, probeWritable);
        const QMutexLocker lock(&tableMutex);
        Described& file = described()[idOf(opened)];
        if (file.handle >= 0) {
            file.beside.push_back(handle);
            if (probe >= 0) file.beside.push_back(probe);
        } else if (idOf(opened) == idOf(named)) {
            file.handle = handle;
            file.writable = writable;
            file.probe = probe;
        } else {
            if (probe >= 0) ::close(probe);
            // Another file than the one looked at, of no presence here: nothing of this process's
            // holds a lock on it.
            described().remove(idOf(opened));
            ::close(handle);
        }
        if (idOf(opened) == idOf(named)) return idOf(named);
    }
}

}  // namespace

void setLockCall(LockCall call)
{
    lockOverride() = std::move(call);
}

size_t qHash(const FileId& file, size_t seed) noexcept
{
    return ::qHashMulti(seed, file.device, file.inode);
}

std::optional<FileId> fileIdOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return idOf(info);
}

Presence::Presence(const QString& path, Kind kind, Use use) : kind_(kind), use_(use)
{
    const QByteArray name = QFile::encodeName(path);
    const Clock::time_point deadline = Clock::now() + fileLockWait();
    for (;;) {
        const FileId id = describe(path, name);
        int handle = -1;
        {
            const QMutexLocker lock(&tableMutex);
            Described& file = described()[id];
            count(file, kind, use, 1);
            handle = file.handle;
        }
        try {
            relock(id, deadline, path);
        } catch (...) {
            leave(id, kind, use);
            throw;
        }
        // A holder that replaced the file while this one waited leaves another under the name.
        if (stillNamed(handle, name, true)) {
            file_ = id;
            return;
        }
        leave(id, kind, use);
        if (Clock::now() >= deadline) raiseNaming(permissionDenied, path);
    }
}

Presence::~Presence()
{
    leave(file_, kind_, use_);
}

QByteArray Presence::readStart(qint64 size) const
{
    int handle = -1;
    {
        const QMutexLocker lock(&tableMutex);
        handle = described().value(file_).handle;
    }
    QByteArray bytes(size, Qt::Uninitialized);
    const ssize_t read = ::pread(handle, bytes.data(), size_t(size), 0);
    bytes.truncate(read < 0 ? 0 : qsizetype(read));
    return bytes;
}

namespace {

// Whether the lock the query found is a presence: a lock of a writer or a run that covers the
// file's bytes is none.
bool isPresenceLock(const struct flock& found)
{
    return found.l_type != F_UNLCK && found.l_start == presenceByte && found.l_len == 1;
}

}  // namespace

Elsewhere presenceElsewhere(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat named {};
    if (::stat(name.constData(), &named) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Elsewhere::None : Elsewhere::Unknown;
    if (!S_ISREG(named.st_mode)) return Elsewhere::None;
    struct flock lock = presenceLock(F_WRLCK);
    {
        const QMutexLocker locked(&tableMutex);
        const auto file = described().constFind(idOf(named));
        // The description's own lock does not meet itself: what it meets is another's.
        if (file != described().cend()) {
            if (file->locked == F_WRLCK) return Elsewhere::None;
            if (lockCall(file->handle, F_OFD_GETLK, &lock) != 0) return Elsewhere::Unknown;
            return isPresenceLock(lock) ? Elsewhere::Present : Elsewhere::None;
        }
    }
    // No presence of this process's on the file, so no connection of its own holds a lock that
    // closing this descriptor would drop.
    const Descriptor probe(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (probe.get() < 0) return errno == ENOENT ? Elsewhere::None : Elsewhere::Unknown;
    struct stat opened {};
    if (::fstat(probe.get(), &opened) != 0) return Elsewhere::Unknown;
    if (!S_ISREG(opened.st_mode)) return Elsewhere::None;
    if (lockCall(probe.get(), F_OFD_GETLK, &lock) != 0) return Elsewhere::Unknown;
    return isPresenceLock(lock) ? Elsewhere::Present : Elsewhere::None;
}

bool isPresentElsewhere(const QString& path)
{
    return presenceElsewhere(path) != Elsewhere::None;
}

void raisePresent(const QString& path, Elsewhere found)
{
    if (found != Elsewhere::Unknown) raiseNaming(permissionDenied, path);
    vb::raise(permissionDenied,
              vb::errorText(permissionDenied) + QStringLiteral(": ") + QDir::toNativeSeparators(path)
                  + QStringLiteral("\nTiedostoa ei voi tutkia, joten ei voi tietää, onko se toisen ohjelman "
                                   "käytössä: sitä pidetään käytössä olevana."));
}

bool isPresent(const QString& path)
{
    if (const std::optional<FileId> id = fileIdOf(path)) {
        const QMutexLocker lock(&tableMutex);
        const auto file = described().constFind(*id);
        if (file != described().cend() && file->open > 0) return true;
    }
    return isPresentElsewhere(path);
}

int keptDescription(const QString& path, bool* open)
{
    const std::optional<FileId> id = fileIdOf(path);
    if (!id) return -1;
    const QMutexLocker lock(&tableMutex);
    const auto file = described().constFind(*id);
    if (file == described().cend()) return -1;
    if (open) *open = file->open > 0;
    return file->handle;
}

BytesHeld::BytesHeld(const QString& path, qint64 start, qint64 length, bool waited) : start_(start), length_(length)
{
    const std::optional<FileId> id = fileIdOf(path);
    if (!id) return;
    int handle = -1;
    {
        const QMutexLocker lock(&tableMutex);
        const auto file = described().find(*id);
        if (file == described().end()) return;
        const auto held = file->bytesHeld.find({start, length});
        if (held != file->bytesHeld.end()) {
            ++held->second;
            file_ = id;
            return;
        }
        handle = file->handle;
    }
    const std::optional<Clock::time_point> deadline =
        waited ? std::optional<Clock::time_point>(Clock::now() + fileLockWait()) : std::nullopt;
    if (!lockUntil(handle, bytesLock(F_RDLCK, start, length), deadline, path))
        raisePresent(path, isHeldByAnother(errno) ? Elsewhere::Present : Elsewhere::Unknown);
    const QMutexLocker lock(&tableMutex);
    const auto file = described().find(*id);
    if (file != described().end()) ++file->bytesHeld[{start, length}];
    file_ = id;
}

BytesHeld::~BytesHeld()
{
    if (!file_) return;
    const QMutexLocker lock(&tableMutex);
    // The description goes with the last presence on the file, and its locks with it.
    const auto file = described().find(*file_);
    if (file == described().end()) return;
    const auto held = file->bytesHeld.find({start_, length_});
    if (held == file->bytesHeld.end() || --held->second > 0) return;
    file->bytesHeld.erase(held);
    struct flock unlocked = bytesLock(F_UNLCK, start_, length_);
    lockCall(file->handle, F_OFD_SETLK, &unlocked);
}

void refusePresent(const QString& path)
{
    if (const std::optional<FileId> id = fileIdOf(path)) {
        const QMutexLocker lock(&tableMutex);
        const auto file = described().constFind(*id);
        if (file != described().cend() && file->open > 0) raiseNaming(permissionDenied, path);
    }
    const Elsewhere found = presenceElsewhere(path);
    if (found != Elsewhere::None) raisePresent(path, found);
}

}  // namespace os
