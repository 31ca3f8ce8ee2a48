#include "platform/os/runlock.h"

#include "platform/os/files.h"
#include "platform/os/instance.h"
#include "platform/os/partial.h"
#include "platform/os/presence.h"
#include "platform/resettable.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace os {
namespace {

constexpr int fileExists = 58;
constexpr int accessError = 75;
// Makings of a work folder that other programs' clean-ups may take before this run locks it.
constexpr int maxMakingAttempts = 100;

const QString lockName = QStringLiteral(".kaytossa");
// What a work folder's lock file holds from its making on: the program's own words, then the run
// that made it and the folder's number among the run's. A folder of a work folder's name whose lock
// file does not hold them is a user's.
const QByteArray markHeading = QByteArrayLiteral("ostoreskontra: ajon työkansio\n");
// The longest mark a work folder's lock file holds.
constexpr qint64 longestMark = 1024;

// The marks of this run's work folders still in use: the run knows its own folders by them, never
// by testing a lock it holds itself (a share may not tell one program's locks apart). A process
// forked from the run is another run, with folders of its own. Never destroyed: a work folder held
// in a program-wide value goes when the statics are destroyed at the run's exit, made before or
// after this.
QSet<QByteArray>& ownMarks()
{
    static auto* marks = new QSet<QByteArray>;
    static pid_t run = ::getpid();
    if (run != ::getpid()) {
        marks->clear();
        run = ::getpid();
    }
    return *marks;
}
QMutex ownMarksMutex;

QByteArray newMarkOfThisRun()
{
    static std::atomic<quint64> made{0};
    return markHeading + instanceName().toUtf8() + ' ' + QByteArray::number(++made) + '\n';
}

// What the work folder's lock file holds, as far as a mark reaches; empty when it holds nothing or
// is no regular file of the folder's.
QByteArray markIn(const QString& folder)
{
    QFile lockFile;
    if (openOwnFile(lockFile, folder, lockName) != OwnFile::Opened) return {};
    return lockFile.read(longestMark);
}

bool isMarked(const QString& folder)
{
    return markIn(folder).startsWith(markHeading);
}

bool isOwnMark(const QByteArray& mark)
{
    const QMutexLocker locked(&ownMarksMutex);
    return ownMarks().contains(mark);
}

RunLockFunction& runLockOverride()
{
    static auto* lock = new platform::Resettable<RunLockFunction>;
    return **lock;
}

// A lock of an open file description: two openings of the file in one process exclude each
// other as those of two processes do, and closing another descriptor of the file keeps it. Every
// byte short of the one that the programs with a database open lock (presence.h): a run's lock on a
// work database is not taken for theirs.
bool lockWhole(int handle)
{
    if (runLockOverride()) return runLockOverride()(handle);
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    whole.l_len = presenceByte;
    return ::fcntl(handle, F_OFD_SETLK, &whole) == 0;
}

// A lock file a run makes takes the group of its folder and what the folder lets its users do, but
// enter it: every user who may work in the folder can then tell a dead run's hold from a live one,
// and take over the hold a killed run left (to finish or undo its work), whoever that run's user
// was and whatever the umask. It is given them once the run holds it, so that no other run takes
// it before its maker.
void giveRightsOfFolder(int handle, int folder, const QByteArray& name)
{
    struct stat place {};
    const QByteArray parent = QFile::encodeName(QFileInfo(QFile::decodeName(name)).absolutePath());
    if ((folder == AT_FDCWD ? ::stat(parent.constData(), &place) : ::fstat(folder, &place)) != 0) return;
    (void)!::fchown(handle, uid_t(-1), place.st_gid);
    (void)!::fchmod(handle, place.st_mode & 0666);
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The names in the folder of exactly the form.
QStringList namesOfForm(const QString& folder, const NameForm& form)
{
    QStringList found;
    for (const QString& name : entriesOf(folder))
        if (form.matches(name)) found << name;
    return found;
}

bool isRegularFile(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// The name a work folder takes for its removal: its own, hidden, with an ending of its own. Between
// the removal of its lock file and its own, the folder holds no mark; a kill there leaves it empty
// under a name only such a removal gives, and the next clean-up takes it.
const QString removalEnding = QStringLiteral(".poistuu");

bool isRemovalName(const QString& name, const NameForm& form)
{
    return name.startsWith(u'.') && name.endsWith(removalEnding)
        && form.matches(name.mid(1, name.size() - 1 - removalEnding.size()));
}

QString removalName(const QString& name)
{
    return u'.' + name + removalEnding;
}

// Whether a folder under a removal's name holds what only a making of a work folder that a kill
// ended before its mark leaves: its lock file, empty.
bool holdsOnlyAnEmptyLockFile(const QString& folder)
{
    QFile lockFile;
    return entriesOf(folder) == QStringList{lockName} && openOwnFile(lockFile, folder, lockName) == OwnFile::Opened
        && lockFile.size() == 0;
}

// Gives the folder `from` the name `to` only when nothing has that name: false when something has.
// Where the file system has no rename that replaces nothing, a folder found under the name is
// not replaced either, but one put there in between would be.
bool renameFolderWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    struct stat there {};
    if (::lstat(to.constData(), &there) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

// Removes the folder of a run that ends or has ended: it takes its removal name, then what it holds
// goes while the run's lock is held, then the lock's own file once the lock is let go, then the
// folder. On a share where a removed file that is still open keeps a placeholder name, the lock
// file removed open would keep the folder. A folder that keeps anything else (an entry that would
// not go, a placeholder) keeps its lock file too, and with it the mark by which a later clean-up
// knows the folder.
bool removeRunFolder(const QString& named, RunLock& lock)
{
    const QFileInfo given(named);
    QString path = named;
    if (!given.fileName().endsWith(removalEnding)) {
        const QString removal = given.dir().filePath(removalName(given.fileName()));
        if (::rename(QFile::encodeName(named).constData(), QFile::encodeName(removal).constData()) == 0) path = removal;
    }
    const QDir folder(path);
    bool whole = true;
    for (const QFileInfo& entry :
         folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (entry.fileName() != lockName) whole = removeTree(entry.filePath()) && whole;
    lock.release();
    if (!whole || entriesOf(path) != QStringList{lockName}) return false;
    return removeTree(folder.filePath(lockName)) && removeEmptyFolder(path);
}

// The placeholder names that shares give removed files still open (NFS, FUSE).
bool isPlaceholder(const QString& name)
{
    return name.startsWith(QLatin1String(".nfs")) || name.startsWith(QLatin1String(".fuse_hidden"));
}

// Whether a placeholder in the folder belongs to a run that still goes on: one that holds its lock.
// A placeholder of an ended run goes with the folder.
bool holdsLivePlaceholder(const QString& path)
{
    for (const QString& name : entriesOf(path)) {
        const QString placeholder = QDir(path).filePath(name);
        RunLock probe;
        if (isPlaceholder(name) && isRegularFile(placeholder) && !probe.take(placeholder, false)
            && QFileInfo::exists(placeholder))
            return true;
    }
    return false;
}

// Whether the folder is a real one (no link) of the current user. A folder another user made in a
// folder all share (the one for temporary files) is left to its maker: the maker could swap a
// folder inside it for a link while it is removed, and the removal would go on wherever that
// leads.
bool isOwnFolder(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid();
}

// Removes the entry `name` of `parent` when it proves to be what an ended run left of a work folder
// of the form (removeAbandonedWorkFolders): true when it went.
bool removeIfAbandoned(const QString& parent, const QString& name, const NameForm& form,
                       const std::function<bool(const QString& folder)>& finish)
{
    const bool beingRemoved = isRemovalName(name, form);
    const QString folder = QDir(parent).filePath(name);
    if ((!form.matches(name) && !beingRemoved) || !isOwnFolder(folder) || isOwnWorkFolder(folder)) return false;
    // A removal ended by a kill after the lock file went, or a making before the folder had its lock
    // file: nothing of anyone's is left in it.
    if (beingRemoved && entriesOf(folder).isEmpty()) return removeEmptyFolder(folder);
    RunLock lock;
    if (!lock.take(QDir(folder).filePath(lockName), false)) return false;
    // A making that a kill ended before the mark leaves only the empty lock file.
    const bool unmarkedMaking = beingRemoved && holdsOnlyAnEmptyLockFile(folder);
    if ((!unmarkedMaking && !isMarked(folder)) || holdsLivePlaceholder(folder)
        || (!beingRemoved && finish && !finish(folder)))
        return false;
    return removeRunFolder(folder, lock);
}

}  // namespace

RunLock::~RunLock()
{
    release();
}

bool RunLock::take(const QString& path, bool create)
{
    return takeOpening(AT_FDCWD, path, create ? O_CREAT : 0);
}

bool RunLock::takeNew(const QString& path)
{
    return takeOpening(AT_FDCWD, path, O_CREAT | O_EXCL);
}

bool RunLock::takeNewIn(int folder, const QString& name)
{
    return takeOpening(folder, name, O_CREAT | O_EXCL);
}

bool RunLock::takeOpening(int folder, const QString& path, int creation)
{
    release();
    const QByteArray name = QFile::encodeName(path);
    const int handle = ::openat(folder, name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | creation, 0600);
    if (handle < 0) return false;
    struct stat locked {};
    struct stat named {};
    const int kept = folder == AT_FDCWD ? AT_FDCWD : ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (kept == -1 || !lockWhole(handle) || ::fstat(handle, &locked) != 0
        || ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || locked.st_dev != named.st_dev
        || locked.st_ino != named.st_ino) {
        if (kept >= 0) ::close(kept);
        ::close(handle);
        return false;
    }
    if (creation & O_CREAT) giveRightsOfFolder(handle, folder, name);
    handle_ = handle;
    folder_ = kept >= 0 ? kept : -1;
    path_ = path;
    return true;
}

void RunLock::release()
{
    if (handle_ >= 0) ::close(std::exchange(handle_, -1));
    if (folder_ >= 0) ::close(std::exchange(folder_, -1));
}

void RunLock::tell(const QByteArray& what)
{
    if (handle_ < 0 || ::ftruncate(handle_, 0) != 0) return;
    (void)!::pwrite(handle_, what.constData(), std::size_t(what.size()), 0);
}

void RunLock::removeAndRelease()
{
    if (handle_ >= 0) ::unlinkat(folder_ >= 0 ? folder_ : AT_FDCWD, QFile::encodeName(path_).constData(), 0);
    release();
}

WorkFolder::WorkFolder(const QString& parent, const NameForm& form, const QString& given)
{
    // The folder is made under the name of its removal, which a clean-up takes as the program's own
    // whatever step a kill ends the making at, and takes its working name once it bears the mark.
    // Another program's clean-up may take it before this run locks it, as it holds no run's lock
    // yet: a folder is then made again. The lock's file is made here, never found: one found is a
    // clean-up's, whatever stage of its removal it is at.
    for (int attempt = 1;; ++attempt) {
        const bool again = form.isRandom() && attempt < maxMakingAttempts;
        const QString name = form.make(given);
        const QByteArray working = QFile::encodeName(QDir(parent).filePath(name));
        const QByteArray making = QFile::encodeName(QDir(parent).filePath(removalName(name)));
        struct stat there {};
        if (!form.isRandom() && ::lstat(working.constData(), &there) == 0) vb::raise(fileExists, QFile::decodeName(working));
        if (::mkdir(making.constData(), 0700) != 0) {
            const bool taken = errno == EEXIST;
            // A making or removal of a folder of the one name the form gives that a kill ended is
            // cleared first.
            if (taken && !form.isRandom() && attempt == 1 && removeIfAbandoned(parent, removalName(name), form, {}))
                continue;
            if (taken && again) continue;
            vb::raise(accessError, QFile::decodeName(working));
        }
        path_ = QFile::decodeName(making);
        if (madeBeforeLock()) madeBeforeLock()(path_);
        if (!lock_.takeNew(QDir(path_).filePath(lockName))) {
            // Empty unless the clean-up that took it is still at it: that one removes it.
            ::rmdir(making.constData());
            if (again) continue;
            vb::raise(accessError, path_);
        }
        mark_ = newMarkOfThisRun();
        {
            const QMutexLocker locked(&ownMarksMutex);
            ownMarks().insert(mark_);
        }
        lock_.tell(mark_);
        if (renameFolderWithoutReplacing(making, working)) {
            path_ = QFile::decodeName(working);
            return;
        }
        const bool taken = errno == EEXIST || errno == ENOTEMPTY;
        forget();
        removeRunFolder(path_, lock_);
        if (taken && again) continue;
        vb::raise(taken && !form.isRandom() ? fileExists : accessError, QFile::decodeName(working));
    }
}

bool WorkFolder::isThisFolder(const QString& folder) const
{
    return markIn(folder) == mark_;
}

void WorkFolder::forget()
{
    const QMutexLocker locked(&ownMarksMutex);
    ownMarks().remove(mark_);
}

std::function<void(const QString& folder)>& WorkFolder::madeBeforeLock()
{
    static auto* hook = new platform::Resettable<std::function<void(const QString& folder)>>;
    return **hook;
}

WorkFolder::~WorkFolder()
{
    forget();
    removeRunFolder(path_, lock_);
}

QStringList removeAbandonedWorkFolders(const QString& parent, const NameForm& form,
                                       const std::function<bool(const QString& folder)>& finish)
{
    QStringList removed;
    for (const QString& name : entriesOf(parent))
        if (removeIfAbandoned(parent, name, form, finish)) removed << name;
    return removed;
}

bool workFolderInUse(const QString& folder)
{
    if (isOwnWorkFolder(folder)) return true;
    const QString lockFile = QDir(folder).filePath(lockName);
    RunLock probe;
    return !probe.take(lockFile, false) && QFileInfo::exists(lockFile);
}

bool isOwnWorkFolder(const QString& folder)
{
    const QByteArray mark = markIn(folder);
    return !mark.isEmpty() && isOwnMark(mark);
}

void setRunLockFunction(RunLockFunction lock)
{
    runLockOverride() = std::move(lock);
}

void removeAbandonedFiles(const QString& folder, const NameForm& form,
                          const std::function<bool(const QString& path)>& proven)
{
    for (const QString& name : namesOfForm(folder, form)) {
        const QString path = QDir(folder).filePath(name);
        RunLock lock;
        if (!isRegularFile(path) || !lock.take(path, false) || !isRegularFile(path)) continue;
        if (!proven || proven(path)) lock.removeAndRelease();
    }
}

}  // namespace os
