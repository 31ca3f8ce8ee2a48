#include "platform/os/files.h"
#include "platform/os/copybatch.h"
#include "platform/os/flushes.h"
#include "platform/os/heldfiles.h"
#include "platform/os/lockedfile.h"
#include "platform/os/partial.h"
#include "platform/os/presence.h"

#include "platform/os/environment.h"
#include "platform/os/runlock.h"
#include "platform/os/writing.h"
#include "platform/resettable.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace os {
namespace {

constexpr int fileNotFound = 53;
constexpr int fileExists = 58;
constexpr int diskFull = 61;
constexpr int permissionDenied = 70;
constexpr int accessError = 75;
constexpr int pathNotFound = 76;

QString nativeOrRaise(const QString& path, int missingError)
{
    const QString native = nativePath(path);
    if (native.isEmpty()) vb::raise(missingError);
    return native;
}

int errorNumber(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::PermissionsError: return permissionDenied;
    case QFileDevice::ResourceError: return diskFull;
    default: return accessError;
    }
}

int errorNumber(const std::error_code& error)
{
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) return pathNotFound;
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted
        || error == std::errc::read_only_file_system)
        return permissionDenied;
    if (error == std::errc::no_space_on_device) return diskFull;
    return accessError;
}

std::filesystem::path fsPath(const QString& native)
{
    return std::filesystem::path(QFile::encodeName(native).toStdString());
}

bool isHidden(const QFileInfo& info)
{
    return info.fileName().startsWith(QLatin1Char('.'));
}

bool isReadOnly(const QFileInfo& info)
{
    return !(info.permissions() & QFileDevice::WriteOwner);
}

// The status of the regular file under the name, not following a link: none for anything else.
std::optional<struct stat> regularFileAt(const QByteArray& path)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return info;
}

std::atomic<qint64> flushes{0};

void syncDescriptor(int fd)
{
    ++flushes;
    if (::fsync(fd) != 0) raiseErrno();
}

enum class Sync { Cached, ToDisk };

void checkCopyTarget(const QFileInfo& source, const QFileInfo& target, bool overwrite)
{
    if (!target.dir().exists()) vb::raise(pathNotFound);
    if (target.isDir()) vb::raise(accessError);
    if (!target.exists()) return;
    if (!overwrite) vb::raise(fileExists);
    if (target.canonicalFilePath() == source.canonicalFilePath()) vb::raise(permissionDenied);
    const QByteArray local = QFile::encodeName(target.filePath());
    if (const std::optional<struct stat> old = regularFileAt(local); old && isReadOnlyFile(local, old->st_mode))
        vb::raise(permissionDenied);
}

// The canonical path of the file open under the descriptor, as the system names it now.
QString openedPath(int fd)
{
    return QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
}

// The file a link leads to, as it is opened for writing (without waiting for a reader of a pipe):
// its canonical path when it is still a regular file once open, and one the rule lets be written.
// The file the rule judges is the one opened, whatever the link is changed to meanwhile; opening
// it writes nothing.
QString linkedFile(const QString& path, const LinkTargetRule& mayFollow)
{
    const Descriptor opened(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (opened.get() < 0) raiseWriteError(path);
    struct stat info {};
    if (::fstat(opened.get(), &info) != 0 || !S_ISREG(info.st_mode)) vb::raise(accessError);
    const QString target = openedPath(opened.get());
    refuseHeldFile(target);
    if (mayFollow && !mayFollow(target)) vb::raise(permissionDenied);
    return target;
}

// Whether only its owner, the user or root, can change the file or folder.
bool changedOnlyByOwner(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return false;
    return (info.st_uid == ::getuid() || info.st_uid == 0) && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

void raiseNaming(int number, const QString& path)
{
    vb::raise(number, vb::errorText(number) + QStringLiteral(": ") + QDir::toNativeSeparators(path));
}

void raiseErrno()
{
    vb::raise(errorNumber(std::error_code(errno, std::generic_category())));
}

void raiseForFolder(const QString& path)
{
    if (errno == EACCES || errno == EPERM || errno == EROFS) raiseNaming(permissionDenied, QFileInfo(path).absolutePath());
    raiseErrno();
}

bool isReadOnlyFile(const QByteArray& path, mode_t mode)
{
    return !(mode & S_IWUSR) || ::access(path.constData(), W_OK) != 0;
}

void refuseReadOnly(const QString& target)
{
    const QByteArray local = QFile::encodeName(target);
    const std::optional<struct stat> old = regularFileAt(local);
    if (old && isReadOnlyFile(local, old->st_mode)) raiseNaming(permissionDenied, target);
}

namespace {

// The new file takes the rights of the regular file `old` found under the target's name; what it
// has already (a file replaced by one of the same user's making) is not written again.
void takeOverRightsFrom(int handle, const QString& target, const QByteArray& local, const struct stat& old)
{
    if (isReadOnlyFile(local, old.st_mode)) raiseNaming(permissionDenied, target);
    struct stat made {};
    if (::fstat(handle, &made) != 0) raiseErrno();
    const bool sameOwner = made.st_uid == old.st_uid && made.st_gid == old.st_gid;
    // Only root gives a file to another user; a group of the user's own is kept all the same.
    if (!sameOwner && ::fchown(handle, old.st_uid, old.st_gid) != 0) (void)!::fchown(handle, uid_t(-1), old.st_gid);
    // After the owner: a change of owner drops the set-id bits.
    if ((!sameOwner || (made.st_mode & 07777) != (old.st_mode & 07777)) && ::fchmod(handle, old.st_mode & 07777) != 0)
        raiseErrno();
}

}  // namespace

void takeOverRights(int handle, const QString& target)
{
    const QByteArray local = QFile::encodeName(target);
    if (const std::optional<struct stat> old = regularFileAt(local)) takeOverRightsFrom(handle, target, local, *old);
}

void takeOverRightsOf(const QByteArray& made, const QString& target)
{
    const QByteArray local = QFile::encodeName(target);
    const std::optional<struct stat> old = regularFileAt(local);
    if (!old) return;
    const Descriptor file(::open(made.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file.get() < 0) raiseErrno();
    takeOverRightsFrom(file.get(), target, local, *old);
}

void writeAll(int handle, QByteArrayView bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t put = ::write(handle, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) raiseErrno();
        done += put;
    }
}

QString nativePath(const QString& path)
{
    QString native = path;
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (startsWithDrive(native)) {
        QString rest = native.mid(2);
        if (!rest.startsWith(QLatin1Char('/'))) rest.prepend(QLatin1Char('/'));
        return driveRoot() + rest;
    }
    return native.startsWith(QLatin1Char('/')) ? native : QString();
}

bool startsWithDrive(const QString& path)
{
    return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter() && path[0].unicode() < 128;
}

bool hasWildcards(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

bool matchesMask(const QString& name, const QString& mask)
{
    QString pattern;
    QString body = mask;
    const bool extensionOptional = body.endsWith(QStringLiteral(".*"));
    if (extensionOptional) body.chop(2);
    for (const QChar c : body) {
        if (c == QLatin1Char('*'))
            pattern += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            pattern += QLatin1Char('.');
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    if (extensionOptional) pattern += QStringLiteral("(\\..*)?");
    const QRegularExpression re(
        QRegularExpression::anchoredPattern(pattern),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re.match(name).hasMatch();
}

bool isTrustedProgram(const QString& path)
{
    const QString given = nativePath(path);
    if (given.isEmpty()) return false;
    const QString target = QFileInfo(given).canonicalFilePath();
    if (target.isEmpty()) return false;
    const QByteArray encoded = QFile::encodeName(target);
    struct stat info {};
    if (::stat(encoded.constData(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(encoded.constData(), X_OK) != 0)
        return false;
    return changedOnlyByOwner(target) && changedOnlyByOwner(QFileInfo(target).absolutePath())
        && changedOnlyByOwner(QFileInfo(given).absolutePath());
}

bool isPlainFile(const QString& path)
{
    const QString native = nativePath(path);
    if (native.isEmpty()) return false;
    const QFileInfo info(native);
    return info.isFile() && !isHidden(info);
}

bool isFolder(const QString& path)
{
    const QString native = nativePath(path);
    return !native.isEmpty() && QFileInfo(native).isDir();
}

bool canEnterFolder(const QString& path)
{
    const QString native = nativePath(path);
    if (native.isEmpty()) return false;
    const QFileInfo info(native);
    return info.isDir() && info.isExecutable();
}

namespace {

// The names of the plain files of a folder that match a mask and hold a "\" or not, as asked,
// in name order.
QStringList plainFilesWhere(const QString& folder, const QString& mask, bool withBackslash)
{
    const QString native = nativePath(folder);
    const QFileInfo info(native);
    if (native.isEmpty() || !info.isDir()) return {};
    if (!info.isReadable()) vb::raise(permissionDenied);
    QStringList names;
    const QFileInfoList entries = QDir(native).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries)
        if (!isHidden(entry) && entry.fileName().contains(u'\\') == withBackslash && matchesMask(entry.fileName(), mask))
            names << entry.fileName();
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

}  // namespace

QStringList plainFiles(const QString& folder, const QString& mask)
{
    return plainFilesWhere(folder, mask, false);
}

QStringList filesNamedWithBackslash(const QString& folder, const QString& mask)
{
    return plainFilesWhere(folder, mask, true);
}

void copyBytes(int from, int to)
{
    off_t in = 0;
    off_t out = 0;
#ifdef __linux__
    for (;;) {
        const ssize_t copied = ::copy_file_range(from, &in, to, &out, std::size_t(1) << 30, 0);
        if (copied > 0) continue;
        if (copied == 0) return;
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) raiseErrno();
        break;
    }
#endif
    std::vector<char> buffer(std::size_t(1) << 20);
    for (;;) {
        const ssize_t got = ::pread(from, buffer.data(), buffer.size(), in);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) raiseErrno();
        if (got == 0) return;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::pwrite(to, buffer.data() + done, std::size_t(got - done), out);
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) raiseErrno();
            done += put;
            out += put;
        }
        in += got;
    }
}

namespace {

// A partial file's name: its target's, hidden, with an ending of its own, so that the partial file
// a kill leaves is known as one.
const NameForm& partialName()
{
    static const auto* form = new NameForm(NameForm().text(QStringLiteral(".")).given().text(QStringLiteral(".kopio-")).random(6));
    return *form;
}

// A copy this large is started on its way to the disk at once, while the rest of the work goes on:
// the wait for the disk that comes later then finds most of it there. Smaller files go with the
// rest at that wait.
constexpr off_t startsWritingFrom = off_t(1) << 20;

// Gives a new copy the source's permissions as far as the umask lets a new file have them (the
// partial file was made with what it lets), only when it lacks them (a change is one more entry in
// the file system's journal for each file), and brings it to the disk as `sync` asks. A copy that
// replaces a file takes that one's when it is placed.
void finishCopy(int handle, mode_t permissions, Sync sync)
{
    struct stat info {};
    if (::fstat(handle, &info) != 0) raiseErrno();
    const mode_t allowed = permissions & info.st_mode & 07777;
    if ((info.st_mode & 07777) != allowed && ::fchmod(handle, allowed) != 0) raiseErrno();
    if (sync == Sync::ToDisk)
        syncDescriptor(handle);
    else if (info.st_size >= startsWritingFrom)
        (void)::sync_file_range(handle, 0, 0, SYNC_FILE_RANGE_WRITE);
}

// Writes the copy under a partial name beside the target and renames it into place when it is
// complete; a failed copy leaves nothing behind.
void writeCopy(int from, const QByteArray& target, mode_t permissions, Sync sync = Sync::Cached)
{
    PartialFile copy(QFile::decodeName(target));
    copyBytes(from, copy.handle());
    finishCopy(copy.handle(), permissions, sync);
    copy.place(false);
}

mode_t permissionsOf(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0) raiseErrno();
    return info.st_mode & 07777;
}

}  // namespace

void copyFile(const QString& source, const QString& target, bool overwrite)
{
    const QFileInfo from(nativeOrRaise(source, fileNotFound));
    if (!from.isFile()) vb::raise(fileNotFound);
    const QFileInfo to(nativeOrRaise(target, pathNotFound));
    checkCopyTarget(from, to, overwrite);
    // A database this process has: a descriptor of the copy's own, closed again, would drop the
    // locks SQLite holds on it. One a connection has open is copied only through SQLite (its bytes
    // may be in the middle of a transaction); one only held is read through the hold's description.
    bool open = false;
    if (const int kept = keptDescription(from.filePath(), &open); kept >= 0) {
        if (open) raiseNaming(permissionDenied, from.filePath());
        removeAbandonedCopies(to.absolutePath());
        writeCopy(kept, QFile::encodeName(to.filePath()), permissionsOf(kept), Sync::ToDisk);
        return;
    }
    QFile input(from.filePath());
    if (!input.open(QIODevice::ReadOnly)) vb::raise(errorNumber(input.error()));
    removeAbandonedCopies(to.absolutePath());
    writeCopy(input.handle(), QFile::encodeName(to.filePath()), permissionsOf(input.handle()), Sync::ToDisk);
}

void copyFileCached(const QString& source, const QString& target, bool overwrite)
{
    // A database this process has open is copied only through SQLite, as copyFile tells.
    bool open = false;
    if (keptDescription(nativeOrRaise(source, fileNotFound), &open) >= 0 && open)
        raiseNaming(permissionDenied, nativeOrRaise(source, fileNotFound));
    QFile input(nativeOrRaise(source, fileNotFound));
    if (!input.open(QIODevice::ReadOnly)) vb::raise(input.exists() ? errorNumber(input.error()) : fileNotFound);
    copyFileCached(input, target, overwrite);
}

namespace {

// One look at each file, as a copy made many at a time wants: what checkCopyTarget tells. Gives the
// target's local path; `permissions` gets the source's.
QByteArray checkCachedCopy(const QFile& from, const QString& target, bool overwrite, mode_t& permissions)
{
    struct stat source {};
    if (::fstat(from.handle(), &source) != 0) raiseErrno();
    if (!S_ISREG(source.st_mode)) vb::raise(fileNotFound);
    const QByteArray to = QFile::encodeName(nativeOrRaise(target, pathNotFound));
    struct stat existing {};
    if (::stat(to.constData(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) vb::raise(accessError);
        if (!overwrite) vb::raise(fileExists);
        const bool sameFile = existing.st_dev == source.st_dev && existing.st_ino == source.st_ino;
        if (sameFile || (S_ISREG(existing.st_mode) && isReadOnlyFile(to, existing.st_mode)))
            vb::raise(permissionDenied);
    } else if (errno != ENOENT) {
        raiseErrno();
    }
    permissions = source.st_mode & 07777;
    return to;
}

// The copies a batch holds at most before it puts them: each copy waiting for its place keeps its
// lock's file open, and a batch takes no more than a quarter of the files the process may have
// open (256 of the usual 1,024), so that the rest of the program never runs short of them.
std::size_t maxPending()
{
    static const std::size_t most = [] {
        struct rlimit limit {};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return std::size_t(256);
        if (limit.rlim_cur == RLIM_INFINITY) return std::size_t(4096);
        return std::clamp(std::size_t(limit.rlim_cur / 4), std::size_t(64), std::size_t(4096));
    }();
    return most;
}

}  // namespace

void copyFileCached(const QFile& from, const QString& target, bool overwrite)
{
    mode_t permissions = 0;
    const QByteArray to = checkCachedCopy(from, target, overwrite, permissions);
    writeCopy(from.handle(), to, permissions);
}

struct CopyBatch::Pending {
    QString source;
    std::unique_ptr<PartialFile> partial;
    std::function<void()> place;
};

// A file system the batch wrote to, and a folder through which it is reached; a folder that could
// not be looked at stands for a file system of its own.
struct CopyBatch::FileSystem {
    std::optional<dev_t> device;
    QString folder;
};

CopyBatch::CopyBatch(Failure failed) : failed_(std::move(failed)) {}

CopyBatch::~CopyBatch() = default;

void CopyBatch::copy(const QString& source, const QFile& from, const QString& target, bool overwrite)
{
    mode_t permissions = 0;
    const QString to = QFile::decodeName(checkCachedCopy(from, target, overwrite, permissions));
    auto partial = std::make_unique<PartialFile>(to);
    copyBytes(from.handle(), partial->handle());
    finishCopy(partial->handle(), permissions, Sync::Cached);
    partial->close();
    wroteIn(QFileInfo(to).absolutePath());
    add({source, std::move(partial), {}});
}

void CopyBatch::putLater(const QString& source, const QString& target, std::function<void()> place)
{
    wroteIn(QFileInfo(target).absolutePath());
    add({source, nullptr, std::move(place)});
}

void CopyBatch::add(Pending pending)
{
    pending_.push_back(std::move(pending));
    if (pending_.size() >= maxPending()) put();
}

void CopyBatch::markNow(const QString& path)
{
    const QString native = nativeOrRaise(path, pathNotFound);
    struct stat there {};
    const QByteArray local = QFile::encodeName(native);
    if (!createNewFile(native) && (::lstat(local.constData(), &there) != 0 || !S_ISREG(there.st_mode))) {
        PartialFile written(native);
        written.place(false);
    }
    wroteIn(QFileInfo(native).absolutePath());
}

void CopyBatch::createFolder(const QString& path)
{
    os::createFolder(path);
    cleared_.insert(QDir::cleanPath(path));
}

void CopyBatch::removeAbandonedCopies(const QString& folder)
{
    const QString cleaned = QDir::cleanPath(folder);
    if (cleared_.contains(cleaned)) return;
    os::removeAbandonedCopies(folder);
    cleared_.insert(cleaned);
}

void CopyBatch::put()
{
    std::vector<Pending> pending = std::exchange(pending_, {});
    try {
        flushFileSystems();
    } catch (const vb::Error& error) {
        for (const Pending& copy : pending) failed_(copy.source, error.description());
        return;
    }
    for (Pending& copy : pending) {
        try {
            if (copy.partial)
                copy.partial->place(false);
            else
                copy.place();
        } catch (const vb::Error& error) {
            failed_(copy.source, error.description());
        }
    }
}

void CopyBatch::flushNames()
{
    flushFileSystems();
    folders_.clear();
    fileSystems_.clear();
}

// A folder is looked at once, when the batch first writes in it: a copy of many files in few
// folders costs no look for each file.
void CopyBatch::wroteIn(const QString& folder)
{
    if (folders_.contains(folder)) return;
    folders_.insert(folder);
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0) {
        fileSystems_.push_back({std::nullopt, folder});
        return;
    }
    const auto known = [&](const FileSystem& system) { return system.device == info.st_dev; };
    if (std::none_of(fileSystems_.begin(), fileSystems_.end(), known)) fileSystems_.push_back({info.st_dev, folder});
}

// One wait for each file system the batch wrote to: the system writes out what it holds of all
// its files at once, far sooner than file after file.
void CopyBatch::flushFileSystems()
{
    for (const FileSystem& system : std::as_const(fileSystems_)) {
        const Descriptor opened(
            ::open(QFile::encodeName(system.folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (opened.get() < 0) raiseErrno();
        ++flushes;
        if (::syncfs(opened.get()) != 0) raiseErrno();
    }
}

void removeAbandonedCopies(const QString& folder)
{
    removeAbandonedFiles(folder, partialName());
}

namespace {

RenameFunction& renameOverride()
{
    static auto* rename = new platform::Resettable<RenameFunction>;
    return **rename;
}

std::error_code rename(const QString& from, const QString& to)
{
    if (renameOverride()) return renameOverride()(from, to);
    std::error_code error;
    std::filesystem::rename(fsPath(from), fsPath(to), error);
    return error;
}

}  // namespace

void setRename(RenameFunction rename)
{
    renameOverride() = std::move(rename);
}

void replaceEmptyFolder(const QString& source, const QString& target)
{
    const QString to = nativeOrRaise(target, pathNotFound);
    if (rename(nativeOrRaise(source, pathNotFound), to)) vb::raise(accessError, to);
}

namespace {

RemoveFunction& removeOverride()
{
    static auto* remove = new platform::Resettable<RemoveFunction>;
    return **remove;
}

std::error_code removeName(const QString& path)
{
    if (removeOverride()) return removeOverride()(path);
    std::error_code error;
    std::filesystem::remove(fsPath(path), error);
    return error;
}

}  // namespace

void setRemove(RemoveFunction remove)
{
    removeOverride() = std::move(remove);
}

bool removeEmptyFolder(const QString& path)
{
    const QFileInfo folder(path);
    if (!folder.isDir() || folder.isSymLink()) return !folder.exists() && !folder.isSymLink();
    return !removeName(path);
}

bool removeTree(const QString& path)
{
    const QFileInfo entry(path);
    bool whole = true;
    if (entry.isDir() && !entry.isSymLink())
        for (const QFileInfo& inside :
             QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            whole = removeTree(inside.filePath()) && whole;
    return !removeName(path) && whole;
}

namespace {

// The source of a copy that replaceFile made across file systems, which has taken its place.
void removeMoved(const QString& path)
{
    const QFileInfo info(path);
    if (isReadOnly(info)) vb::raise(accessError);
    std::error_code error;
    if (!std::filesystem::remove(fsPath(info.filePath()), error)) vb::raise(error ? errorNumber(error) : fileNotFound);
}

}  // namespace

void replaceFile(const QString& source, const QString& target)
{
    const QString from = nativeOrRaise(source, fileNotFound);
    const QString to = nativeOrRaise(target, pathNotFound);
    refuseHeldFile(to);
    takeOverRightsOf(QFile::encodeName(from), to);
    const std::error_code error = rename(from, to);
    if (!error) return;
    if (error != std::errc::cross_device_link) vb::raise(errorNumber(error));
    QFile input(from);
    if (!input.open(QIODevice::ReadOnly)) vb::raise(errorNumber(input.error()));
    removeAbandonedCopies(QFileInfo(to).absolutePath());
    writeCopy(input.handle(), QFile::encodeName(to), permissionsOf(input.handle()), Sync::ToDisk);
    input.close();
    removeMoved(from);
}

bool placeWithoutReplacing(const QString& source, const QString& target)
{
    const QByteArray from = QFile::encodeName(nativeOrRaise(source, fileNotFound));
    const QByteArray to = QFile::encodeName(nativeOrRaise(target, pathNotFound));
    flushToDisk(source);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) raiseErrno();
    if (::link(from.constData(), to.constData()) != 0) {
        if (errno == EEXIST) return false;
        raiseErrno();
    }
    ::unlink(from.constData());
    return true;
}

namespace {

// What writeWholeFile writes: the bytes in a partial file beside the file to replace, not yet in its
// place. Through a link that file is the one the link leads to, and the link stays. `clear` is given
// that file's folder to remove the partial files abandoned there first.
std::unique_ptr<PartialFile> writeWhole(const QString& native, const std::function<void(int handle)>& write,
                                        int* handle, const LinkTargetRule& mayFollow,
                                        const std::function<void(const QString& folder)>& clear)
{
    refuseHeldFile(native);
    QString target = native;
    struct stat own {};
    if (::lstat(QFile::encodeName(native).constData(), &own) == 0) {
        struct stat leadsTo = own;
        // Only a link needs looking at what it leads to.
        const bool link = S_ISLNK(own.st_mode);
        if ((link && ::stat(QFile::encodeName(native).constData(), &leadsTo) != 0) || !S_ISREG(leadsTo.st_mode))
            vb::raise(accessError);
        if (link) target = linkedFile(native, mayFollow);
    }
    // A read-only file is not replaced behind its owner's back: refused before anything is written.
    refuseReadOnly(target);
    clear(QFileInfo(target).absolutePath());
    auto written = std::make_unique<PartialFile>(target);
    if (handle) *handle = written->handle();
    write(written->handle());
    return written;
}

std::function<void(int handle)> writerOf(const QByteArray& bytes)
{
    return [&bytes](int handle) { writeAll(handle, bytes); };
}

// The bytes put in the place of the file the path names, on the disk first when asked.
void placeWhole(const QString& path, const std::function<void(int handle)>& write, int* handle,
                const LinkTargetRule& mayFollow, bool toDisk)
{
    writeWhole(nativeOrRaise(path, pathNotFound), write, handle, mayFollow, removeAbandonedCopies)->place(toDisk);
}

}  // namespace

void writeWholeFile(const QString& path, const QByteArray& bytes, int* handle, const LinkTargetRule& mayFollow)
{
    placeWhole(path, writerOf(bytes), handle, mayFollow, true);
}

void writeWholeFileInPieces(const QString& path, const std::function<void(const PieceWriter& put)>& write,
                            const LinkTargetRule& mayFollow)
{
    placeWhole(
        path, [&](int handle) { write([handle](QByteArrayView piece) { writeAll(handle, piece); }); }, nullptr,
        mayFollow, true);
}

void writeWholeRunRecord(const QString& path, const QByteArray& bytes)
{
    placeWhole(path, writerOf(bytes), nullptr, {}, false);
}

void CopyBatch::write(const QString& path, const QByteArray& bytes, const LinkTargetRule& mayFollow)
{
    const QString native = nativeOrRaise(path, pathNotFound);
    std::unique_ptr<PartialFile> written = writeWhole(native, writerOf(bytes), nullptr, mayFollow,
                                                      [this](const QString& folder) { removeAbandonedCopies(folder); });
    written->close();
    wroteIn(QFileInfo(written->target()).absolutePath());
    add({native, std::move(written), {}});
}

PartialFile::PartialFile(const QString& target) : target_(QFile::encodeName(target))
{
    refuseHeldFile(target);
    const QFileInfo place(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = QFile::encodeName(place.dir().filePath(partialName().makeFitting(place.fileName())));
        handle_ = ::open(path_.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (handle_ < 0 && errno == EEXIST) continue;
        if (handle_ < 0) raiseForFolder(target);
        // Another writer's clean-up may take the file between its making and its lock. A file the
        // writer could not lock is not left behind: unless such a clean-up took it, it is the
        // writer's own still.
        if (lock_.take(QFile::decodeName(path_), false)) return;
        if (stillNamed(handle_, path_)) ::unlink(path_.constData());
        ::close(std::exchange(handle_, -1));
    }
    raiseNaming(accessError, target);
}

PartialFile::~PartialFile()
{
    if (handle_ >= 0) ::close(handle_);
    if (!placed_) ::unlink(path_.constData());
}

void PartialFile::close()
{
    if (handle_ >= 0 && ::close(std::exchange(handle_, -1)) != 0) raiseErrno();
}

void PartialFile::place(bool toDisk)
{
    const QString target = QFile::decodeName(target_);
    if (handle_ >= 0) takeOverRights(handle_, target);
    if (toDisk && ::fsync(handle_) != 0) raiseErrno();
    const bool closedBefore = handle_ < 0;
    close();
    if (beforePlacing()) beforePlacing()(target);
    refuseHeldFile(target);
    // A batch's copy, closed while it waited, looks at its target as it is now.
    if (closedBefore) takeOverRightsOf(path_, target);
    if (::rename(path_.constData(), target_.constData()) != 0) raiseForFolder(target);
    placed_ = true;
}

bool PartialFile::placeUnlessChanged(const FileSeen& seen)
{
    if (handle_ >= 0 && ::fsync(handle_) != 0) raiseErrno();
    close();
    if (beforePlacing()) beforePlacing()(QFile::decodeName(target_));
    placed_ = os::placeUnlessChanged(QFile::decodeName(path_), QFile::decodeName(target_), seen);
    return placed_;
}

std::function<void(const QString& target)>& beforePlacing()
{
    static auto* hook = new platform::Resettable<std::function<void(const QString& target)>>;
    return **hook;
}

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

void removeOwnFile(const QString& folder, const NameForm& form, const QString& name)
{
    const QString place = nativeOrRaise(folder, pathNotFound);
    const QString path = QDir(place).filePath(name);
    if (!isPlainName(name) || !form.matches(name)) raiseNaming(accessError, path);
    const Descriptor opened(::open(QFile::encodeName(place).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.get() < 0 && errno == ENOENT) return;
    if (opened.get() < 0) raiseErrno();
    const QByteArray entry = QFile::encodeName(name);
    struct stat info {};
    if (::fstatat(opened.get(), entry.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return;
        raiseErrno();
    }
    if (!S_ISREG(info.st_mode) || !(info.st_mode & S_IWUSR)) raiseNaming(accessError, path);
    refuseHeldFile(path);
    // A run still at work holds its file: taken, the lock proves it abandoned until it is removed.
    RunLock abandoned;
    if (form.isRandom() && !abandoned.take(path, false)) return;
    if (::unlinkat(opened.get(), entry.constData(), 0) != 0 && errno != ENOENT) raiseErrno();
}

bool removeOwnEmptyFolder(const QString& parent, const NameForm& form, const QString& name)
{
    const QString place = nativeOrRaise(parent, pathNotFound);
    if (!isPlainName(name) || !form.matches(name)) raiseNaming(accessError, QDir(place).filePath(name));
    const Descriptor opened(::open(QFile::encodeName(place).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.get() < 0) return false;
    const QByteArray entry = QFile::encodeName(name);
    struct stat info {};
    // Removing a folder's name never follows a link, and takes no folder that holds anything.
    return ::fstatat(opened.get(), entry.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode)
        && ::unlinkat(opened.get(), entry.constData(), AT_REMOVEDIR) == 0;
}

void removeChosenFile(const QString& path)
{
    const QString native = nativeOrRaise(path, fileNotFound);
    const QByteArray local = QFile::encodeName(native);
    struct stat own {};
    if (::lstat(local.constData(), &own) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) vb::raise(fileNotFound);
        raiseErrno();
    }
    if (S_ISDIR(own.st_mode)) vb::raise(fileNotFound);
    // A link goes as the link: what it leads to, held or read-only, is not touched.
    if (!S_ISLNK(own.st_mode)) {
        if (S_ISREG(own.st_mode) && !(own.st_mode & S_IWUSR)) raiseNaming(accessError, native);
        refuseHeldFile(native);
    }
    if (::unlink(local.constData()) != 0) {
        if (errno == ENOENT) vb::raise(fileNotFound);
        raiseErrno();
    }
}

namespace {

// The names of what the folder holds, folders and hidden entries left out but for the lock files of
// the writers of its settings, which are the program's own.
QList<QByteArray> plainEntries(int folder)
{
    Descriptor listing(::dup(folder));
    DIR* entries = listing.get() < 0 ? nullptr : ::fdopendir(listing.get());
    if (!entries) raiseErrno();
    listing.release();
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        struct stat status {};
        const bool hidden = name.startsWith('.') && !settingsLockName().matches(QFile::decodeName(name));
        if (hidden || ::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISDIR(status.st_mode)) names.append(name);
    }
    ::closedir(entries);
    return names;
}

}  // namespace

bool removeChosenFolderWithFiles(const QString& parent, const QString& name)
{
    const Descriptor above(::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (above.get() < 0) vb::raise(pathNotFound);
    const QByteArray folderName = QFile::encodeName(name);
    const Descriptor folder(
        ::openat(above.get(), folderName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0) vb::raise(pathNotFound);
    const QList<QByteArray> entries = plainEntries(folder.get());
    const QString opened = openedPath(folder.get());
    for (const QByteArray& entry : entries) refuseHeldFile(QDir(opened).filePath(QFile::decodeName(entry)));
    for (const QByteArray& entry : entries) {
        struct stat status {};
        if (::fstatat(folder.get(), entry.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode)
            && !(status.st_mode & S_IWUSR))
            vb::raise(accessError);
        if (::unlinkat(folder.get(), entry.constData(), 0) != 0 && errno != ENOENT) raiseErrno();
    }
    return ::unlinkat(above.get(), folderName.constData(), AT_REMOVEDIR) == 0;
}

void flushToDisk(const QString& path)
{
    // Through the description this process keeps of a database it has: closing a descriptor of
    // its own would drop the locks SQLite holds on the file.
    if (const int kept = keptDescription(nativeOrRaise(path, fileNotFound)); kept >= 0) {
        syncDescriptor(kept);
        return;
    }
    const Descriptor file(
        ::open(QFile::encodeName(nativeOrRaise(path, fileNotFound)).constData(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0 && errno == ENOENT) vb::raise(fileNotFound);
    if (file.get() < 0) raiseErrno();
    syncDescriptor(file.get());
}

qint64 flushesToDisk()
{
    return flushes;
}

void createFolder(const QString& path)
{
    const QString native = nativeOrRaise(path, pathNotFound);
    std::error_code error;
    if (!std::filesystem::create_directory(fsPath(native), error)) vb::raise(error ? errorNumber(error) : accessError);
}

void ensurePrivateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(nativeOrRaise(path, pathNotFound));
    if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST) vb::raise(accessError);
    struct stat tila {};
    if (::lstat(native.constData(), &tila) != 0 || !S_ISDIR(tila.st_mode) || tila.st_uid != ::getuid())
        vb::raise(permissionDenied);
    if ((tila.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(native.constData(), S_IRWXU) != 0)
        vb::raise(permissionDenied);
}

qint64 fileSize(const QString& path)
{
    const QFileInfo info(nativeOrRaise(path, fileNotFound));
    if (!info.isFile()) vb::raise(fileNotFound);
    return info.size();
}

namespace {

SameFileFunction& sameFileOverride()
{
    static auto* check = new platform::Resettable<SameFileFunction>;
    return **check;
}

}  // namespace

void setSameFileCheck(SameFileFunction check)
{
    sameFileOverride() = std::move(check);
}

bool isSameFile(const QString& a, const QString& b)
{
    if (sameFileOverride()) return sameFileOverride()(a, b);
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0
        && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

namespace {

// Opened without waiting (for the other end of a pipe), kept only when it is a regular file: 0, or
// the error number of what stands in the way. A relative path is taken in the open folder `folder`.
int openRegular(QFile& file, const QString& path, int flags, QIODevice::OpenMode mode, int folder = AT_FDCWD)
{
    const int fd =
        ::openat(folder, QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == ELOOP || errno == ENXIO ? accessError
                                                : errorNumber(std::error_code(errno, std::generic_category()));
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!regular || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0
        || !file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return accessError;
    }
    return 0;
}

}  // namespace

bool openRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode)
{
    return openRegular(file, path, O_RDONLY, mode) == 0;
}

OwnFile openOwnFile(QFile& file, const QString& folder, const QString& name)
{
    const QString native = nativePath(folder);
    if (!isPlainName(name) || native.isEmpty()) return OwnFile::Refused;
    const Descriptor opened(::open(QFile::encodeName(native).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.get() < 0) return errno == ENOENT ? OwnFile::Missing : OwnFile::Refused;
    switch (openRegular(file, name, O_RDONLY | O_NOFOLLOW, QIODevice::ReadOnly, opened.get())) {
    case 0: return OwnFile::Opened;
    case pathNotFound: return OwnFile::Missing;
    default: return OwnFile::Refused;
    }
}

namespace {

int openForAppend(QFile& file, const QString& path)
{
    return openRegular(file, path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW,
                       QIODevice::WriteOnly | QIODevice::Append);
}

}  // namespace

bool openRegularFileForAppend(QFile& file, const QString& path)
{
    return openForAppend(file, path) == 0;
}

void allowOwnerWrite(const QString& folder, const QString& name)
{
    const Descriptor opened(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.get() < 0) raiseErrno();
    const QByteArray entry = QFile::encodeName(name);
    struct stat info {};
    if (::fstatat(opened.get(), entry.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) raiseErrno();
    if (!S_ISREG(info.st_mode) || (info.st_mode & S_IWUSR)) return;
    if (::fchmodat(opened.get(), entry.constData(), (info.st_mode & 07777) | S_IWUSR, 0) != 0) raiseErrno();
}

void openRegularFileOrRaise(QFile& file, const QString& path, QIODevice::OpenMode mode)
{
    if (!openRegularFile(file, path, mode)) raiseReadError(path);
}

void raiseReadError(const QString& path)
{
    const QFileInfo info(path);
    if (!info.dir().exists()) vb::raise(pathNotFound);
    if (!info.exists()) vb::raise(fileNotFound);
    if (!info.isReadable()) vb::raise(permissionDenied);
    vb::raise(accessError);
}

void raiseWriteError(const QString& path)
{
    refuseHeldFile(path);
    const QFileInfo info(path);
    if (!info.dir().exists()) vb::raise(pathNotFound);
    const std::optional<struct stat> file = regularFileAt(QFile::encodeName(path));
    if (!info.isDir()
        && (!QFileInfo(info.path()).isWritable() || (info.exists() && !info.isWritable())
            || (file && isReadOnlyFile(QFile::encodeName(path), file->st_mode))))
        vb::raise(permissionDenied);
    vb::raise(accessError);
}

}  // namespace os
