#include "platform/os/lockedfile.h"

#include "platform/os/files.h"
#include "platform/os/heldfiles.h"
#include "platform/os/partial.h"
#include "platform/os/nameform.h"
#include "platform/os/presence.h"
#include "platform/os/writing.h"
#include "platform/lockwait.h"
#include "platform/resettable.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <random>
#include <thread>
#include <utility>

namespace os {
namespace {

constexpr int permissionDenied = 70;
constexpr int accessError = 75;
constexpr int pathNotFound = 76;

using Clock = std::chrono::steady_clock;

FileSeen seenOf(const struct stat& info)
{
    return {true, quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
            qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

std::chrono::milliseconds& lockWaitOverride()
{
    static platform::Resettable<std::chrono::milliseconds> wait{std::chrono::milliseconds(0)};
    return *wait;
}

// When a writer that starts waiting now gives up.
Clock::time_point lockDeadline()
{
    return Clock::now() + fileLockWait();
}

// The bytes of a file a lock covers; a length of 0 reaches past the file's end.
struct Range {
    off_t start;
    off_t length;
};
// Every byte a file can hold, short of the byte that the programs with the file open lock
// (presence.h): a writer's lock is not taken for theirs.
constexpr Range wholeFile{0, presenceByte};
// A SettingsLock's writer holds the first byte while it writes; the second is the place in the
// queue of the one that waits for it.
constexpr Range turnByte{0, 1};
constexpr Range queueByte{1, 1};

bool setLock(int handle, short type, Range range)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = range.start;
    lock.l_len = range.length;
    return ::fcntl(handle, F_OFD_SETLK, &lock) == 0;
}

bool isHeldByAnother(int error)
{
    return error == EAGAIN || error == EACCES || error == EINTR;
}

// Takes the write lock of the range, held by its open file description as runlock.h holds its
// locks, waiting for another holder until the deadline and no longer: 70 naming the file then,
// 75 when the file takes no lock. The system's own wait would not end, so the lock is asked for
// again after short pauses of random length, which keep two waiters from asking in step.
void waitForLock(int handle, Range range, const QString& path, Clock::time_point deadline)
{
    if (setLock(handle, F_WRLCK, range)) return;
    if (!isHeldByAnother(errno)) raiseNaming(accessError, path);
    if (FileLock::beforeWaiting()) FileLock::beforeWaiting()(path);
    thread_local std::minstd_rand random(std::random_device{}());
    for (;;) {
        const Clock::duration left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) raiseNaming(permissionDenied, path);
        std::this_thread::sleep_for(std::min<Clock::duration>(left, std::chrono::microseconds(200 + random() % 1800)));
        if (setLock(handle, F_WRLCK, range)) return;
        if (!isHeldByAnother(errno)) raiseNaming(accessError, path);
    }
}

// The regular file under the name opened for writing and locked: -1 when there is none to lock
// (nothing there unless made, a link that leads nowhere, one that `follow` refuses, a file that
// cannot be written). Opened without waiting for a pipe's other end; a file found under the name
// but no longer there once locked was replaced by its writer meanwhile, and the new one is locked.
// A lock not had within the lock wait is 70.
int lockUnder(const QString& path, int follow, bool create)
{
    const QByteArray name = QFile::encodeName(path);
    const Clock::time_point deadline = lockDeadline();
    for (;;) {
        if (Clock::now() >= deadline) raiseNaming(permissionDenied, path);
        struct stat own {};
        const bool missing = ::lstat(name.constData(), &own) != 0;
        if (missing && (errno != ENOENT || !create)) return -1;
        const int made = missing ? O_CREAT | O_EXCL | O_NOFOLLOW : 0;
        Descriptor opened(
            ::open(name.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | follow | made, 0666));
        if (opened.get() < 0) {
            // Made by another meanwhile, or gone with a rename: looked at again.
            if (errno == EEXIST || (errno == ENOENT && !missing && !S_ISLNK(own.st_mode))) continue;
            return -1;
        }
        struct stat locked {};
        if (::fstat(opened.get(), &locked) != 0 || !S_ISREG(locked.st_mode)) vb::raise(accessError);
        if (::fcntl(opened.get(), F_SETFL, ::fcntl(opened.get(), F_GETFL) & ~O_NONBLOCK) != 0) return -1;
        waitForLock(opened.get(), wholeFile, path, deadline);
        if (stillNamed(opened.get(), name, follow != O_NOFOLLOW)) return opened.release();
    }
}

// The lock file opened for writing (openLockFile): the users the umask lets write beside the
// settings may lock them, and no other user can hold them. Anything but a regular file under the
// name is 75.
int openSettingsLockFile(const QByteArray& name, const QString& path)
{
    const int handle = openLockFile(name);
    if (handle >= 0) return handle;
    if (errno == EACCES || errno == EPERM || errno == EROFS) raiseNaming(permissionDenied, path);
    raiseNaming(errno == ENOENT || errno == ENOTDIR ? pathNotFound : accessError, path);
}

}  // namespace

int openLockFile(const QByteArray& name)
{
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    for (;;) {
        int handle = ::open(name.constData(), O_RDWR | flags);
        if (handle < 0 && errno == ENOENT) {
            handle = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | flags, 0666);
            if (handle < 0 && errno == EEXIST) continue;
        }
        if (handle < 0) return -1;
        struct stat info {};
        if (::fstat(handle, &info) == 0 && S_ISREG(info.st_mode)) return handle;
        ::close(handle);
        errno = EINVAL;
        return -1;
    }
}

bool stillNamed(int handle, const QByteArray& name, bool followLink)
{
    struct stat locked {};
    struct stat named {};
    const int found = followLink ? ::stat(name.constData(), &named) : ::lstat(name.constData(), &named);
    return ::fstat(handle, &locked) == 0 && found == 0 && named.st_dev == locked.st_dev
        && named.st_ino == locked.st_ino;
}

// Hidden, and left in place: the writers that wait on it find it there.
const NameForm& settingsLockName()
{
    static const NameForm form = NameForm().text(QStringLiteral(".")).given().text(QStringLiteral(".lukko"));
    return form;
}

FileSeen lookAt(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return {};
    return seenOf(info);
}

FileLock::FileLock(const QString& path, bool create) : handle_(lockUnder(path, 0, create)) {}

FileLock::~FileLock()
{
    if (handle_ >= 0) ::close(handle_);
}

SettingsLock::SettingsLock(const QString& path)
{
    const QFileInfo file(path);
    const QByteArray name = QFile::encodeName(file.dir().filePath(settingsLockName().make(file.fileName())));
    const Clock::time_point deadline = lockDeadline();
    for (;;) {
        Descriptor opened(openSettingsLockFile(name, path));
        // In the queue first: a writer that comes back for its next turn while another waits finds
        // the queue taken and waits behind it.
        waitForLock(opened.get(), queueByte, path, deadline);
        waitForLock(opened.get(), turnByte, path, deadline);
        setLock(opened.get(), F_UNLCK, queueByte);
        if (stillNamed(opened.get(), name)) {
            handle_ = opened.release();
            return;
        }
        if (Clock::now() >= deadline) raiseNaming(permissionDenied, path);
    }
}

SettingsLock::~SettingsLock()
{
    ::close(handle_);
}

std::chrono::milliseconds fileLockWait()
{
    return lockWaitOverride().count() > 0 ? lockWaitOverride() : platform::lockWait;
}

void setFileLockWait(std::chrono::milliseconds wait)
{
    lockWaitOverride() = wait;
}

std::function<void(const QString& step)>& beforeAppendStep()
{
    static platform::Resettable<std::function<void(const QString& step)>> hook;
    return *hook;
}

std::function<void(const QString& path)>& FileLock::beforeWaiting()
{
    static platform::Resettable<std::function<void(const QString& path)>> hook;
    return *hook;
}

bool placeUnlessChanged(const QString& source, const QString& target, const FileSeen& seen,
                        const std::function<void()>& underHold)
{
    if (!seen.exists) return placeWithoutReplacing(source, target);
    refuseHeldFile(target);
    const int handle = lockUnder(target, O_NOFOLLOW, false);
    struct stat locked {};
    const bool same = handle >= 0 && ::fstat(handle, &locked) == 0 && seenOf(locked) == seen;
    // A file this program cannot write (or a link) is compared without a lock, as nothing of the
    // program's replaces it in place.
    const bool unlocked = handle < 0 && lookAt(target) == seen;
    if (same || unlocked) {
        try {
            takeOverRightsOf(QFile::encodeName(source), target);
            if (underHold) underHold();
        } catch (...) {
            if (handle >= 0) ::close(handle);
            throw;
        }
        const bool renamed = ::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
        const int error = errno;
        if (handle >= 0) ::close(handle);
        if (!renamed) {
            errno = error;
            raiseErrno();
        }
        return true;
    }
    if (handle >= 0) ::close(handle);
    return false;
}

bool writeWholeUnlessChanged(const QString& target, const QByteArray& bytes, const FileSeen& seen)
{
    removeAbandonedCopies(QFileInfo(target).absolutePath());
    PartialFile written(target);
    writeAll(written.handle(), bytes);
    return written.placeUnlessChanged(seen);
}

namespace {

void appendStep(const char* step)
{
    if (beforeAppendStep()) beforeAppendStep()(QString::fromLatin1(step));
}

// The records go in whole or not at all, whatever ends the run, for every reader: the file with
// them is made beside the old one, which stays as it is, and takes its name only when complete,
// while the lock keeps the other writers out. Those waiting for the lock of the old file find
// another under the name and lock that one.
void appendLocked(const QString& path, const QByteArray& bytes)
{
    appendStep("lock");
    const Descriptor locked(lockUnder(path, O_NOFOLLOW, true));
    if (locked.get() < 0) raiseWriteError(path);
    refuseReadOnly(path);
    appendStep("clear");
    removeAbandonedCopies(QFileInfo(path).absolutePath());
    appendStep("make");
    PartialFile written(path);
    appendStep("copy");
    copyBytes(locked.get(), written.handle());
    appendStep("write");
    if (::lseek(written.handle(), 0, SEEK_END) < 0) raiseErrno();
    writeAll(written.handle(), bytes);
    appendStep("place");
    written.place(true);
    appendStep("placed");
}

}  // namespace

void appendToFile(const QString& path, const QByteArray& bytes)
{
    const QString native = nativePath(path);
    if (native.isEmpty()) vb::raise(76);
    refuseHeldFile(native);
    try {
        appendLocked(native, bytes);
    } catch (const vb::Error& refused) {
        vb::raise(refused.number(), vb::errorText(refused.number()) + QStringLiteral(": ") + QDir::toNativeSeparators(native));
    }
}

bool createNewFile(const QString& path, const QByteArray& bytes)
{
    const Descriptor made(::open(QFile::encodeName(path).constData(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (made.get() < 0 && errno == EEXIST) return false;
    if (made.get() < 0) raiseErrno();
    try {
        writeAll(made.get(), bytes);
    } catch (const vb::Error&) {
        ::unlink(QFile::encodeName(path).constData());
        throw;
    }
    return true;
}

}  // namespace os
