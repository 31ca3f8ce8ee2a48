#include "platform/os/lockedfile.h"

#include "platform/os/files.h"
#include "platform/os/heldfiles.h"
#include "platform/os/partial.h"
#include "platform/os/writing.h"
#include "platform/resettable.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <utility>

namespace os {
namespace {

constexpr int accessError = 75;
// Turns of another writer that replaced the file between its opening and its lock.
constexpr int maxLockingAttempts = 100;

FileSeen seenOf(const struct stat& info)
{
    return {true, quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
            qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// Takes the write lock of the whole file, held by its open file description as runlock.h holds
// its locks, waiting for another holder.
bool waitForLock(int handle, const QString& path)
{
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(handle, F_OFD_SETLK, &whole) == 0) return true;
    if (errno != EAGAIN && errno != EACCES) return false;
    if (FileLock::beforeWaiting()) FileLock::beforeWaiting()(path);
    while (::fcntl(handle, F_OFD_SETLKW, &whole) != 0)
        if (errno != EINTR) return false;
    return true;
}

// The regular file under the name opened for writing and locked: -1 when there is none to lock
// (nothing there unless made, a link that leads nowhere, one that `follow` refuses, a file that
// cannot be written). Opened without waiting for a pipe's other end; a file found under the name
// but no longer there once locked was replaced by its writer meanwhile, and the new one is locked.
int lockUnder(const QString& path, int follow, bool create)
{
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < maxLockingAttempts; ++attempt) {
        struct stat own {};
        const bool missing = ::lstat(name.constData(), &own) != 0;
        if (missing && (errno != ENOENT || !create)) return -1;
        const int made = missing ? O_CREAT | O_EXCL | O_NOFOLLOW : 0;
        const int handle =
            ::open(name.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | follow | made, 0666);
        if (handle < 0) {
            // Made by another meanwhile, or gone with a rename: looked at again.
            if (errno == EEXIST || (errno == ENOENT && !missing && !S_ISLNK(own.st_mode))) continue;
            return -1;
        }
        struct stat locked {};
        if (::fstat(handle, &locked) != 0 || !S_ISREG(locked.st_mode)) {
            ::close(handle);
            vb::raise(accessError);
        }
        if (::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK) != 0 || !waitForLock(handle, path)) {
            ::close(handle);
            return -1;
        }
        struct stat named {};
        const int now = follow == O_NOFOLLOW ? ::lstat(name.constData(), &named) : ::stat(name.constData(), &named);
        if (now == 0 && named.st_dev == locked.st_dev && named.st_ino == locked.st_ino) return handle;
        ::close(handle);
    }
    return -1;
}

}  // namespace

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

std::function<void(const QString& path)>& FileLock::beforeWaiting()
{
    static platform::Resettable<std::function<void(const QString& path)>> hook;
    return *hook;
}

bool placeUnlessChanged(const QString& source, const QString& target, const FileSeen& seen)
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

void appendLocked(const QString& path, const QByteArray& bytes)
{
    const Descriptor locked(lockUnder(path, O_NOFOLLOW, true));
    if (locked.get() < 0) raiseWriteError(path);
    const int handle = locked.get();
    const off_t end = ::lseek(handle, 0, SEEK_END);
    if (end < 0) raiseErrno();
    try {
        writeAll(handle, bytes);
    } catch (const vb::Error&) {
        // What went in of a cut append is taken back: the file ends as it did.
        (void)!::ftruncate(handle, end);
        throw;
    }
    if (::fsync(handle) != 0) raiseErrno();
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
