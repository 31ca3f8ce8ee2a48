#include "platform/os/lockedfile.h"

#include "platform/os/files.h"
#include "platform/os/heldfiles.h"
#include "platform/os/lockwaiting.h"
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
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

namespace os {
namespace {

constexpr int permissionDenied = 70;
constexpr int accessError = 75;
constexpr int pathNotFound = 76;

FileSeen seenOf(const struct stat& info)
{
    return {true, quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
            qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// Never destroyed, as every value of this file that a writer reads: a writer may still write while
// the program's statics are destroyed at its exit.
std::chrono::milliseconds& lockWaitOverride()
{
    static auto* wait = new platform::Resettable<std::chrono::milliseconds>{std::chrono::milliseconds(0)};
    return **wait;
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
constexpr off_t places = 4096;
// What a lock file of the program's holds: three counters, the number the next writer to come
// takes, the number of turns ended and the number of the writer that took the last turn, nothing
// else.
constexpr off_t counterSize = 8;
constexpr off_t nextNumberAt = 0;
constexpr off_t turnsEndedAt = counterSize;
constexpr off_t lastTurnAt = 2 * counterSize;
constexpr off_t countersSize = 3 * counterSize;

// How long a writer second in the line sleeps on the place of the one before it at a time; one
// farther back sleeps as many times longer as there are writers between it and the first, so that a
// long line wakes hardly more often than a short one. Each time it wakes it looks whether the line
// moves: the turn standing free at two looks in a row with no turn ended between them, while the one
// before it still holds its place, tells of a writer that does not take its turn (stopped while it
// waited), and the writer goes on without it. The first in the line sleeps until the end of its
// wait: the one before it has had the turn, and holds it while it writes.
constexpr std::chrono::milliseconds lookAfter{250};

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
    return error == EAGAIN || error == EACCES;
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
// naming the file then. The writer sleeps in the kernel on the lock it waits for (lockwaiting.h).
// The tests' hook (FileLock::beforeWaiting) is told once, when the writer first finds another ahead
// of it.
class Wait {
public:
    explicit Wait(QString path) : path_(std::move(path)), deadline_(LockClock::now() + fileLockWait()) {}

    // 70 naming the file when the wait is over.
    void check() const
    {
        if (LockClock::now() >= deadline_) raiseNaming(permissionDenied, path_);
    }
    // Takes the lock of the range, held by its open file description as runlock.h holds its locks:
    // 75 when the file takes no lock.
    void forLock(int handle, Range range, short type = F_WRLCK)
    {
        if (!lockBy(handle, range, type, deadline_)) raiseNaming(permissionDenied, path_);
    }
    // The same, the sleep ended at `until` when that comes first: false when the lock was not had
    // by then.
    bool lockBy(int handle, Range range, short type, LockClock::time_point until)
    {
        if (!told_) {
            if (setLock(handle, type, range)) return true;
            if (!isHeldByAnother(errno)) raiseNaming(accessError, path_);
            tellWaiting();
        }
        if (lockWithin(handle, type, range.start, range.length, std::min(until, deadline_))) return true;
        if (errno != EAGAIN) raiseNaming(accessError, path_);
        check();
        return false;
    }
    // Takes the whole-file lock of those who take away a lock file they may not write.
    void forRemoval(int handle)
    {
        if (lockExclusivelyWithin(handle, deadline_)) return;
        raiseNaming(errno == EAGAIN ? permissionDenied : accessError, path_);
    }

private:
    void tellWaiting()
    {
        told_ = true;
        if (FileLock::beforeWaiting()) FileLock::beforeWaiting()(path_);
    }

    QString path_;
    LockClock::time_point deadline_;
    bool told_ = false;
};

// A counter of the lock file; 0 before it is first stored.
quint64 counterAt(int handle, off_t at)
{
    uchar stored[counterSize] = {};
    return ::pread(handle, stored, sizeof stored, at) == ssize_t(sizeof stored) ? qFromLittleEndian<quint64>(stored) : 0;
}

// A counter not stored (a full disk) only loosens the line's order: the turn's byte keeps the
// writers apart all the same.
void storeCounter(int handle, off_t at, quint64 value)
{
    uchar stored[counterSize];
    qToLittleEndian(value, stored);
    (void)!::pwrite(handle, stored, sizeof stored, at);
}

// Sleeps until the writer of the number before has had its turn, given up its wait or ended (a kill
// too), or until the line stands still while the turn stands free.
void waitForTheOneBefore(int handle, quint64 number, Wait& wait)
{
    const Range before = placeOf(number - 1);
    std::optional<quint64> standingStill;  // the turns ended at the last look that found the turn free
    for (;;) {
        const quint64 lastTurn = counterAt(handle, lastTurnAt);
        const bool first = number == lastTurn + 1;
        const quint64 ahead = number > lastTurn + 1 ? number - lastTurn - 1 : 1;
        const LockClock::duration sleep = lookAfter * qint64(std::min<quint64>(ahead, 1000));
        const LockClock::time_point until = first ? LockClock::time_point::max() : LockClock::now() + sleep;
        if (wait.lockBy(handle, before, F_RDLCK, until)) {
            setLock(handle, F_UNLCK, before);
            return;
        }
        const quint64 ended = counterAt(handle, turnsEndedAt);
        const bool turnFree = !isHeld(handle, turnByte);
        if (turnFree && standingStill == ended) return;
        standingStill = turnFree ? std::optional<quint64>(ended) : std::nullopt;
    }
}

// Takes the turn of the writers of the lock file open as `handle` in the order they came: the
// writer takes the next number and holds its place in the ring while it waits and writes, and goes
// when the writer of the number before has gone; the turn's own byte then keeps the writers apart
// whatever the line does. A writer that comes back for its next turn so waits behind those that
// waited before it. A number not stored (a full disk) is taken again by the next writer, who finds
// its place held and takes the one after it; so is the number of a place still held a whole ring of
// numbers back.
void takeTurnInLine(int handle, Wait& wait)
{
    wait.forLock(handle, numberByte);
    quint64 number = counterAt(handle, nextNumberAt);
    for (off_t passed = 0; passed < places && !setLock(handle, F_WRLCK, placeOf(number)); ++passed) ++number;
    storeCounter(handle, nextNumberAt, number + 1);
    setLock(handle, F_UNLCK, numberByte);
    waitForTheOneBefore(handle, number, wait);
    wait.forLock(handle, turnByte);
    storeCounter(handle, lastTurnAt, number);
}

// Where the lock file of a file's writers goes: beside the file, named after it, and what it takes
// from the file.
struct LockPlace {
    QByteArray name;
    std::optional<struct stat> file;  // none before the file is made
};

QByteArray realPathOf(const QByteArray& path)
{
    char* real = ::realpath(path.constData(), nullptr);
    if (!real) return {};
    const QByteArray found(real);
    std::free(real);
    return found;
}

// Whether this user may put a new file in the place of the file (or make it, when there is none) in
// the folder: write in the folder, and, where the folder keeps its files to their owners (the
// sticky bit), own the file or the folder, and write the file itself.
bool mayReplace(const QByteArray& folder, const QByteArray& path, const std::optional<struct stat>& file)
{
    struct stat place {};
    if (::stat(folder.constData(), &place) != 0 || ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return false;
    if (!file) return true;
    const uid_t me = ::geteuid();
    if ((place.st_mode & S_ISVTX) && me != 0 && file->st_uid != me && place.st_uid != me) return false;
    return ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0;
}

// The lock file's place for the writers of the file under the absolute path: beside the file it
// leads to, through every link when `followLink` (else the name itself, which must be no link), in
// the folder's own place whatever path leads to it, so that all writers of the file meet in one
// line. None where this user may not write the file, or where there is nothing a writer could
// write (a relative path, a missing folder, anything but a regular file): nothing is made then.
std::optional<LockPlace> lockPlaceOf(const QString& path, bool followLink)
{
    if (!path.startsWith(u'/')) return std::nullopt;
    QByteArray file = QFile::encodeName(path);
    if (followLink) {
        const QByteArray real = realPathOf(file);
        if (!real.isEmpty()) file = real;
    }
    const qsizetype slash = file.lastIndexOf('/');
    const QByteArray name = file.mid(slash + 1);
    const QByteArray folder = realPathOf(slash == 0 ? QByteArray("/") : file.left(slash));
    if (folder.isEmpty() || name.isEmpty() || name == "." || name == "..") return std::nullopt;
    file = (folder == "/" ? folder : folder + '/') + name;
    struct stat info {};
    std::optional<struct stat> status;
    if (::lstat(file.constData(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) return std::nullopt;
        status = info;
    } else if (errno != ENOENT) {
        return std::nullopt;
    }
    if (!mayReplace(folder, file, status)) return std::nullopt;
    const QByteArray lockName = QFile::encodeName(settingsLockName().makeFitting(QFile::decodeName(name)));
    return LockPlace{(folder == "/" ? folder : folder + '/') + lockName, status};
}

// A lock file of the program's: a regular file of one name (no hard link to a user's file) that
// holds nothing but the line's counters.
bool isOwnLockFile(const struct stat& info)
{
    return S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_size <= countersSize
        && info.st_size % counterSize == 0;
}

// The program's own lock file under the name, opened with the access asked, without following a
// link or waiting for a pipe: -1 with errno set when there is none to open (ENOENT also when it was
// taken away as it was opened), EINVAL when anything else has the name.
int openOwnLockFile(const QByteArray& name, int access)
{
    const int handle = ::open(name.constData(), access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0) {
        if (errno == ELOOP || errno == EISDIR || errno == ENXIO) errno = EINVAL;
        return -1;
    }
    struct stat info {};
    const bool looked = ::fstat(handle, &info) == 0;
    if (looked && isOwnLockFile(info)) return handle;
    ::close(handle);
    // The last writer of the line took it away between the open and the look: there is none now.
    errno = looked && S_ISREG(info.st_mode) && info.st_nlink == 0 ? ENOENT : EINVAL;
    return -1;
}

// A new lock file takes the group and mode of the file it locks, so that every user who may write
// that file may take the turn of its writers, whoever made the lock file with whatever umask.
// Before the file is made, the lock file has the mode the umask gives the file too.
void giveRightsOf(int handle, const std::optional<struct stat>& file)
{
    if (!file) return;
    // A group the user is no member of stays the user's own: a member of it who may not write the
    // lock file takes it away (removeUnwritable) and makes one that user's group may write.
    (void)!::fchown(handle, uid_t(-1), file->st_gid);
    (void)!::fchmod(handle, file->st_mode & 0666);
}

// Makes the lock file, open for writing: -1 with errno set when it cannot, EEXIST when another made
// it first. It is made without a name, given its rights and only then its name, so that nobody
// finds it with other rights than its own; where the file system makes no file without a name, it
// is made under its name and given its rights at once.
int makeLockFile(const LockPlace& place)
{
    const QByteArray folder = place.name.left(qMax<qsizetype>(place.name.lastIndexOf('/'), 1));
    Descriptor anonymous(::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
    if (anonymous.get() >= 0) {
        giveRightsOf(anonymous.get(), place.file);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(anonymous.get());
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, place.name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return anonymous.release();
        if (errno == EEXIST) return -1;
    }
    const int made = ::open(place.name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                            0666);
    if (made >= 0) giveRightsOf(made, place.file);
    return made;
}

// A lock file of the program's that this user may not write, left by a program of another user
// (an earlier version made them with that user's umask and kept them): taken away once no writer
// is in its line, so that one every writer may use is made in its place. Those that take it away
// have their turns by a lock that a reader may take, and none takes it while a writer holds any byte
// of it, nor while its last writer takes it away. True when it is gone (or was replaced meanwhile);
// false when it stays, as a folder that keeps its files to their owners keeps another's.
bool removeUnwritable(const QByteArray& name, Wait& wait)
{
    const Descriptor left(openOwnLockFile(name, O_RDONLY));
    if (left.get() < 0) return errno == ENOENT;
    wait.forRemoval(left.get());
    wait.forLock(left.get(), wholeFile, F_RDLCK);
    return !stillNamed(left.get(), name) || ::unlink(name.constData()) == 0;
}

// The lock file of the line, open for writing, made when missing: -1 with errno set when none can be
// had, EINVAL when anything but the program's own lock file has its name, EACCES when this user may
// not write the one there and cannot take it away.
int openLineFile(const LockPlace& place, Wait& wait)
{
    for (;;) {
        const int handle = openOwnLockFile(place.name, O_RDWR);
        if (handle >= 0) return handle;
        if (errno == ENOENT) {
            const int made = makeLockFile(place);
            if (made >= 0 || errno != EEXIST) return made;
        } else if (errno == EACCES || errno == EPERM) {
            if (!removeUnwritable(place.name, wait)) {
                errno = EACCES;
                return -1;
            }
        } else {
            return -1;
        }
        wait.check();
    }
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

// The error of a line that a writer who needs it cannot have.
[[noreturn]] void raiseNoLine(int error, const QString& path)
{
    if (error == EACCES || error == EPERM || error == EROFS) raiseNaming(permissionDenied, path);
    raiseNaming(error == ENOENT || error == ENOTDIR ? pathNotFound : accessError, path);
}

}  // namespace

// The line of the writers of a file, on the lock file beside it (lockPlaceOf): where the file's
// own lock keeps the writers apart (an append), it orders them only, and where no lock file can be
// had (a folder that takes no new file, another's file under its name) the writers take the
// file's lock as it comes; where nothing else keeps them apart (a settings file that each writer
// replaces), the line is `needed`, and one that cannot be had is an error naming the file: 75 for
// anything but the program's own lock file under its name, 70 for one this user may neither write
// nor take away. A writer who may not write the file has no line, and makes nothing: its write is
// refused as it would be without. The last writer in the line removes the lock file, so that none
// stays beside the file.
class WritersLine {
public:
    WritersLine(const QString& path, bool followLink, Wait& wait, bool needed)
    {
        const std::optional<LockPlace> place = lockPlaceOf(path, followLink);
        if (!place) return;
        for (;;) {
            Descriptor opened(openLineFile(*place, wait));
            if (opened.get() < 0 && needed) raiseNoLine(errno, path);
            if (opened.get() < 0) return;
            takeTurnInLine(opened.get(), wait);
            if (stillNamed(opened.get(), place->name)) {
                handle_ = opened.release();
                name_ = place->name;
                return;
            }
            wait.check();
        }
    }
    ~WritersLine()
    {
        if (handle_ < 0) return;
        storeCounter(handle_, turnsEndedAt, counterAt(handle_, turnsEndedAt) + 1);
        // Nobody else holds a byte of it: no writer waits, and nobody takes it away meanwhile.
        if (setLock(handle_, F_WRLCK, wholeFile) && stillNamed(handle_, name_)) ::unlink(name_.constData());
        ::close(handle_);
    }
    WritersLine(const WritersLine&) = delete;
    WritersLine& operator=(const WritersLine&) = delete;

private:
    QByteArray name_;
    int handle_ = -1;
};

bool stillNamed(int handle, const QByteArray& name, bool followLink)
{
    struct stat locked {};
    struct stat named {};
    const int found = followLink ? ::stat(name.constData(), &named) : ::lstat(name.constData(), &named);
    return ::fstat(handle, &locked) == 0 && found == 0 && named.st_dev == locked.st_dev
        && named.st_ino == locked.st_ino;
}

// Hidden; the last writer of the file removes it.
const NameForm& settingsLockName()
{
    static const auto* form = new NameForm(NameForm().text(QStringLiteral(".")).given().text(QStringLiteral(".lukko")));
    return *form;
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
    line_ = std::make_unique<WritersLine>(path, true, wait, false);
    handle_ = lockUnder(path, 0, create, wait);
}

FileLock::~FileLock()
{
    if (handle_ >= 0) ::close(handle_);
}

SettingsLock::SettingsLock(const QString& path)
{
    Wait wait(path);
    line_ = std::make_unique<WritersLine>(path, true, wait, true);
}

SettingsLock::~SettingsLock() = default;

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
    static auto* hook = new platform::Resettable<std::function<void(const QString& step)>>;
    return **hook;
}

std::function<void(const QString& path)>& FileLock::beforeWaiting()
{
    static auto* hook = new platform::Resettable<std::function<void(const QString& path)>>;
    return **hook;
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
    const WritersLine line(path, false, wait, false);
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
    const WritersLine line(native, false, wait, false);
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
