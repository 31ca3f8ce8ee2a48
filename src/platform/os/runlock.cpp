#include "platform/os/runlock.h"

#include "platform/os/files.h"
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

constexpr int fileExists = 58;
constexpr int accessError = 75;

const QString lockName = QStringLiteral(".kaytossa");

// A lock of an open file description: two openings of the file in one process exclude each
// other as those of two processes do, and closing another descriptor of the file keeps it.
bool lockWhole(int handle)
{
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return ::fcntl(handle, F_OFD_SETLK, &whole) == 0;
}

// The folder's own name filter passes over the other entries without looking at them further: a
// writer looks for what was left beside its target at every write.
QStringList matching(const QString& folder, QDir::Filters kind, const QString& mask)
{
    QStringList found;
    const QFileInfoList entries =
        QDir(folder).entryInfoList({mask}, kind | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries)
        if (!entry.isSymLink() && matchesMask(entry.fileName(), mask)) found << entry.fileName();
    return found;
}

// Removes the folder of a run that ends or has ended: what it holds while the run's lock is held,
// then the lock's own file once the lock is let go, then the folder. On a share where a removed
// file that is still open keeps a placeholder name, the lock file removed open would keep the
// folder.
bool removeRunFolder(const QString& path, RunLock& lock)
{
    const QDir folder(path);
    bool whole = true;
    for (const QFileInfo& entry :
         folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (entry.fileName() != lockName) whole = removeTree(entry.filePath()) && whole;
    lock.release();
    return removeTree(folder.filePath(lockName)) && whole && removeEmptyFolder(path);
}

// The placeholder names that shares give removed files still open (NFS, FUSE).
const QString placeholderMasks[] = {QStringLiteral(".nfs*"), QStringLiteral(".fuse_hidden*")};

// Whether a placeholder in the folder belongs to a run that still goes on: one that holds its lock.
// A placeholder of an ended run goes with the folder.
bool holdsLivePlaceholder(const QString& path)
{
    for (const QString& mask : placeholderMasks)
        for (const QString& name : matching(path, QDir::Files, mask)) {
            const QString placeholder = QDir(path).filePath(name);
            RunLock probe;
            if (!probe.take(placeholder, false) && QFileInfo::exists(placeholder)) return true;
        }
    return false;
}

}  // namespace

RunLock::~RunLock()
{
    release();
}

bool RunLock::take(const QString& path, bool create)
{
    release();
    const QByteArray name = QFile::encodeName(path);
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
    const int handle = ::open(name.constData(), flags, 0600);
    if (handle < 0) return false;
    struct stat locked {};
    struct stat named {};
    if (!lockWhole(handle) || ::fstat(handle, &locked) != 0 || ::lstat(name.constData(), &named) != 0
        || locked.st_dev != named.st_dev || locked.st_ino != named.st_ino) {
        ::close(handle);
        return false;
    }
    handle_ = handle;
    path_ = path;
    return true;
}

void RunLock::release()
{
    if (handle_ >= 0) ::close(std::exchange(handle_, -1));
}

void RunLock::tell(const QByteArray& what)
{
    if (handle_ < 0 || ::ftruncate(handle_, 0) != 0) return;
    (void)!::pwrite(handle_, what.constData(), std::size_t(what.size()), 0);
}

void RunLock::removeAndRelease()
{
    if (handle_ >= 0) ::unlink(QFile::encodeName(path_).constData());
    release();
}

WorkFolder::WorkFolder(const QString& parent, const QString& name)
{
    QByteArray folder = QFile::encodeName(QDir(parent).filePath(name));
    if (name.endsWith(QLatin1String("XXXXXX"))) {
        if (!::mkdtemp(folder.data())) vb::raise(accessError, QFile::decodeName(folder));
    } else if (::mkdir(folder.constData(), 0700) != 0) {
        vb::raise(errno == EEXIST ? fileExists : accessError, QFile::decodeName(folder));
    }
    path_ = QFile::decodeName(folder);
    // Another program's clean-up may take the folder between its making and its lock: then this
    // run has none.
    if (!lock_.take(QDir(path_).filePath(lockName), true)) vb::raise(accessError, path_);
}

WorkFolder::~WorkFolder()
{
    removeRunFolder(path_, lock_);
}

QStringList removeAbandonedWorkFolders(const QString& parent, const QString& mask, LockFile lockFile,
                                       const std::function<bool(const QString& folder)>& finish)
{
    QStringList removed;
    for (const QString& name : matching(parent, QDir::Dirs, mask)) {
        const QString folder = QDir(parent).filePath(name);
        RunLock lock;
        if (!lock.take(QDir(folder).filePath(lockName), lockFile == LockFile::Optional) || holdsLivePlaceholder(folder))
            continue;
        if (finish && !finish(folder)) continue;
        if (removeRunFolder(folder, lock)) removed << name;
    }
    return removed;
}

void removeAbandonedFiles(const QString& folder, const QString& mask)
{
    for (const QString& name : matching(folder, QDir::Files, mask)) {
        RunLock lock;
        if (lock.take(QDir(folder).filePath(name), false)) lock.removeAndRelease();
    }
}

}  // namespace os
