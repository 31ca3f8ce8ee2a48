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
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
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

// The bytes of a file a lock covers; a length of 0 reaches past the file's end.
struct Range {
    off_t start;
    off_t length;
};
// Every byte a file can hold, short of the byte that the programs with the file open lock
// (presence.h): a writer's lock is not taken for theirs.
constexpr Range wholeFile{0, presenceByte};
// The bytes of a lock file beside the file it locks: a writer holds the first while it has its
// turn; the second is held while a writer takes its number in the line; from the fourth on comes
// the ring of the places in the line, one byte for each number, held by the writer of that number
// while it waits and writes.
constexpr Range turnByte{0, 1};
constexpr Range numberByte{1, 1};
constexpr off_t firstPlace = 3;
constexpr off_t places = 256;

Range placeOf(quint64 number)
{
    return {firstPlace + off_t(number % places), 1};
}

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

// Whether another open file description holds a lock on the range. One that cannot be asked about
// is taken as free.
bool isHeld(int handle, Range range)
{
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = range.start;
    probe.l_len = range.length;
    return ::fcntl(handle, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

// One writer's wait for a file, from its start for as long as the lock wait and no longer: 70
// naming the file then. The system's own wait would not end, so a lock is asked for again after
// short pauses of random length, which keep two waiters from asking in step. The tests' hook
// (FileLock::beforeWaiting) is told once, when the writer first finds another ahead of it.
class Wait {
public:
    explicit Wait(QString path) : path_(std::move(path)), deadline_(Clock::now() + fileLockWait()) {}

    // 70 naming the file when the wait is over.
    void check() const
    {
        if (Clock::now() >= deadline_) raiseNaming(permissionDenied, path_);
    }
    // Takes the write lock of the range, held by its open file description as runlock.h holds its
    // locks: 75 when the file takes no lock.
    void forLock(int handle, Range range)
    {
        while (!setLock(handle, F_WRLCK, range)) {
            if (!isHeldByAnother(errno)) raiseNaming(accessError, path_);
            pause();
        }
    }
    // Until no other holds a lock on the range.
    void untilFree(int handle, Range range)
    {
        while (isHeld(handle, range)) pause();
    }

private:
    void pause()
    {
        if (!told_ && FileLock::beforeWaiting()) FileLock::beforeWaiting()(path_);
        told_ = true;
        thread_local std::minstd_rand random(std::random_device{}());
        const Clock::duration left = deadline_ - Clock::now();
        if (left <= Clock::duration::zero()) raiseNaming(permissionDenied, path_);
        std::this_thread::sleep_for(std::min<Clock::duration>(left, std::chrono::microseconds(200 + random() % 1800)));
    }

    QString path_;
    Clock::time_point deadline_;
    bool told_ = false;
};

// The number the next writer to come takes, kept in the lock file's first eight bytes.
quint64 nextNumber(int handle)
{
    uchar stored[8] = {};
    return ::pread(handle, stored, sizeof stored, 0) == ssize_t(sizeof stored) ? qFromLittleEndian<quint64>(stored)
                                                                                : 0;
}

// Takes the turn of the writers of the lock file open as `handle` in the order they came: the
// writer takes the next number and holds its place in the ring while it waits and writes, and goes
// when nobody holds the place of the number before it (that writer has had its turn, given up its
// wait or ended, a kill too); the turn's own byte then keeps the writers apart whatever the line
// does. A writer that comes back for its next turn so waits behind those that waited before it.
// A number not stored (a full disk) is taken again by the next writer, who finds its place held and
// takes the one after it; so is the number of a place still held a whole ring of numbers back.
void takeTurnInLine(int handle, Wait& wait)
{
    wait.forLock(handle, numberByte);
    quint64 number = nextNumber(handle);
    for (off_t passed = 0; passed < places && !setLock(handle, F_WRLCK, placeOf(number)); ++passed) ++number;
    uchar stored[8];
    qToLittleEndian(number + 1, stored);
    (void)!::pwrite(handle, stored, sizeof stored, 0);
    setLock(handle, F_UNLCK, numberByte);
    wait.untilFree(handle, placeOf(number - 1));
    wait.forLock(handle, turnByte);
}

QByteArray lockFileName(const QString& path)
{
    const QFileInfo file(path);
    return QFile::encodeName(file.dir().filePath(settingsLockName().make(file.fileName())));
}

// The regular file under the name opened for writing and locked: -1 when there is none to lock
// (nothing there unless made, a link that leads nowhere, one that `follow` refuses, a file that
// cannot be written). Opened without waiting for a pipe's other end; a file found under the name
// but no longer there once locked was replaced by its writer meanwhile, and the new one is locked.
int lockUnder(const QString& path, int follow, bool create, Wait& wait)
{
    const QByteArray name = QFile::encodeName(path);
    for (;;) {
        wait.check();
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
        wait.forLock(opened.get(), wholeFile);
        if (stillNamed(opened.get(), name, follow != O_NOFOLLOW)) return opened.release();
    }
}

}  // namespace

// The line of the writers of a file they write in place or add to, on the lock file beside it
// (settingsLockName): it orders them only, as the file's own lock keeps them apart. Where no lock
// file can be had (a folder that takes no new file, a name too long to have one beside it, another
// user's lock file) the writers take the file's lock as it comes. The last writer in the line
// removes the lock file, so that none stays beside the file.
class WritersLine {
public:
    WritersLine(const QString& path, Wait& wait) : name_(lockFileName(path))
    {
        for (;;) {
            Descriptor opened(openLockFile(name_));
            if (opened.get() < 0) return;
            takeTurnInLine(opened.get(), wait);
            if (stillNamed(opened.get(), name_)) {
                handle_ = opened.release();
                return;
            }
            wait.check();
        }
    }
    ~WritersLine()
    {
        if (handle_ < 0) return;
        // Nobody else holds a byte of it: no writer waits.
        if (setLock(handle_, F_WRLCK, wholeFile) && stillNamed(handle_, name_)) ::unlink(name_.constData());
        ::close(handle_);
    }
    WritersLine(const WritersLine&) = delete;
    WritersLine& operator=(const WritersLine&) = delete;

private:
    QByteArray name_;
    int handle_ = -1;
};

namespace {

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

FileLock::FileLock(const QString& path, bool create)
{
    Wait wait(path);
    line_ = std::make_unique<WritersLine>(path, wait);
    handle_ = lockUnder(path, 0, create, wait);
}

FileLock::~FileLock()
{
    if (handle_ >= 0) ::close(handle_);
}

SettingsLock::SettingsLock(const QString& path)
{
    const QByteArray name = lockFileName(path);
    Wait wait(path);
    for (;;) {
        Descriptor opened(openSettingsLockFile(name, path));
        takeTurnInLine(opened.get(), wait);
        if (stillNamed(opened.get(), name)) {
            handle_ = opened.release();
            return;
        }
        wait.check();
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
    Wait wait(target);
    const int handle = lockUnder(target, O_NOFOLLOW, false, wait);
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
// another under the name and lock that one. A folder that lets no file be made or renamed over the
// old one is the cause named (partial.h).
void appendLocked(const QString& path, const QByteArray& bytes)
{
    appendStep("lock");
    Wait wait(path);
    const WritersLine line(path, wait);
    const Descriptor locked(lockUnder(path, O_NOFOLLOW, true, wait));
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
        // An error that names its cause (the folder, say) keeps its text.
        if (refused.description() != vb::errorText(refused.number())) throw;
        raiseNaming(refused.number(), native);
    }
}

void removeAppendedFile(const QString& path)
{
    const QString native = nativePath(path);
    const QByteArray name = QFile::encodeName(native);
    struct stat own {};
    if (native.isEmpty() || (::lstat(name.constData(), &own) != 0 && errno == ENOENT)) vb::raise(53);
    if (!S_ISREG(own.st_mode) || !(own.st_mode & S_IWUSR)) raiseNaming(accessError, native);
    refuseHeldFile(native);
    Wait wait(native);
    const WritersLine line(native, wait);
    const Descriptor locked(lockUnder(native, O_NOFOLLOW, false, wait));
    if (locked.get() < 0 && !QFileInfo::exists(native)) vb::raise(53);
    if (locked.get() < 0) raiseWriteError(native);
    // Under the lock the name is the file locked: what an append put there meanwhile goes with it.
    if (::unlink(name.constData()) != 0) raiseForFolder(native);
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
