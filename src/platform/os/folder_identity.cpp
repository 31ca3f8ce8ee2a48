#include "platform/os/folder_identity.h"

#include "platform/os/files.h"
#include "platform/os/nameform.h"
#include "platform/os/partial.h"
#include "platform/os/runlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <vector>

namespace os {

namespace {

// A mark's name: of a form no user file takes, so that a mark a kill left is known as one.
const NameForm& markName()
{
    static const auto* form = new NameForm(NameForm().text(QStringLiteral(".samakansio-")).random(6));
    return *form;
}

// What a mark holds: the proof that a file of the mark's form is one, made by a comparison, rather
// than a user's file that happens to have such a name.
QByteArray markContent(const QString& name)
{
    return QByteArrayLiteral("kansiovertailun merkki ") + QFile::encodeName(name) + '\n';
}

bool isProvenMark(const QString& path)
{
    const QFileInfo file(path);
    QFile mark;
    return openOwnFile(mark, file.path(), file.fileName()) == OwnFile::Opened
        && mark.read(256) == markContent(file.fileName());
}

// A file of a name nobody else has, made in the folder and held there while the comparison
// looks for it; none when the folder cannot take one. The folder is taken as what its path names,
// not through a link standing there.
class Mark {
public:
    explicit Mark(const QString& folder)
    {
        const Descriptor opened(
            ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (opened.get() < 0) return;
        // A mark that a kill left in the folder: the lock of its run is gone with the run, and what it
        // holds proves it a mark.
        removeAbandonedFiles(folder, markName(), isProvenMark);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString name = markName().make();
            if (lock_.takeNewIn(opened.get(), name)) {
                lock_.tell(markContent(name));
                name_ = name;
                return;
            }
            if (!QFileInfo(folder).isWritable()) return;
        }
    }
    ~Mark()
    {
        if (!name_.isEmpty()) lock_.removeAndRelease();
    }
    Mark(const Mark&) = delete;
    Mark& operator=(const Mark&) = delete;

    // Whether the folder is the one the mark was made in.
    bool isIn(const QString& folder) const
    {
        struct stat status {};
        return !name_.isEmpty() && ::lstat(QFile::encodeName(QDir(folder).filePath(name_)).constData(), &status) == 0;
    }

private:
    RunLock lock_;
    QString name_;
};

// The path with its links resolved as far as its folders exist, the rest as written.
QString resolved(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    QString existing = clean;
    while (!QFileInfo(existing).isDir()) {
        const QString up = QFileInfo(existing).path();
        if (up == existing) return clean;
        existing = up;
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty()) return clean;
    return QDir::cleanPath(canonical + clean.mid(existing.size()));
}

// The folders that exist on the way up from the path to the root, the nearest first.
QStringList foldersUp(const QString& path)
{
    QStringList folders;
    for (QString folder = path;; folder = QFileInfo(folder).path()) {
        if (QFileInfo(folder).isDir()) folders << folder;
        if (QFileInfo(folder).path() == folder) return folders;
    }
}

// Whether the guarded folder is reached through a link that leads out of the guarded folder its
// path lies in (a company folder of the data root that is a link elsewhere): its path names a
// folder the check does not guard, and no mark is made there.
bool leadsOut(const QString& one, const QStringList& guarded)
{
    const QString path = QDir::cleanPath(one);
    QString within;
    for (const QString& other : guarded) {
        const QString holder = QDir::cleanPath(other);
        if (path.startsWith(holder + u'/') && holder.size() > within.size()) within = holder;
    }
    if (within.isEmpty()) return false;
    const QString inside = resolved(within);
    return !resolved(path).startsWith(inside.endsWith(u'/') ? inside : inside + u'/');
}

struct Guarded {
    QString path;
    QStringList above;  // the folders above it, the nearest first
    bool markable;
};

using GuardedTest = std::function<bool(const QString& folder, std::size_t guarded)>;

class Comparison {
public:
    Comparison(const QString& folder, const QStringList& guarded) : path_(resolved(folder)), up_(foldersUp(path_))
    {
        for (const QString& one : guarded) {
            const QString path = resolved(one);
            if (QFileInfo(path).isDir()) guarded_.push_back({path, foldersUp(path).mid(1), !leadsOut(one, guarded)});
        }
    }

    FolderMeeting byIdentity() const
    {
        return meeting([this](const QString& up, std::size_t i) { return isSameFile(up, guarded_[i].path); },
                       [this](const QString& above, std::size_t) { return isSameFile(above, path_); });
    }

    // Each guarded folder gets a mark of its own, looked for on the way up from the folder, and below
    // the folder where the guarded folder would lie if the folder were one above it. Only the guarded
    // folders are marked.
    FolderMeeting byContent() const
    {
        std::vector<std::unique_ptr<Mark>> marks;
        for (const Guarded& guarded : guarded_)
            marks.push_back(guarded.markable ? std::make_unique<Mark>(guarded.path) : nullptr);
        const auto marked = [&marks](const QString& folder, std::size_t i) { return marks[i] && marks[i]->isIn(folder); };
        return meeting(marked, [this, &marked](const QString& above, std::size_t i) {
            return marked(QDir(path_).filePath(QDir(above).relativeFilePath(guarded_[i].path)), i);
        });
    }

private:
    bool exists() const { return !up_.isEmpty() && up_.first() == path_; }

    // The closest meeting with any guarded folder: `isGuarded` tells whether a folder is the guarded
    // folder of that index, `isFolder` whether a folder above that guarded folder is the one asked
    // about.
    FolderMeeting meeting(const GuardedTest& isGuarded, const GuardedTest& isFolder) const
    {
        FolderMeeting closest = FolderMeeting::Apart;
        for (std::size_t i = 0; i < guarded_.size(); ++i) {
            const FolderMeeting one = meetingOf(i, isGuarded, isFolder);
            if (one == FolderMeeting::Same) return one;
            if (closest == FolderMeeting::Apart || one == FolderMeeting::Inside) closest = one;
        }
        return closest;
    }

    FolderMeeting meetingOf(std::size_t i, const GuardedTest& isGuarded, const GuardedTest& isFolder) const
    {
        for (const QString& up : up_)
            if (isGuarded(up, i)) return up == path_ ? FolderMeeting::Same : FolderMeeting::Inside;
        if (exists())
            for (const QString& above : guarded_[i].above)
                if (isFolder(above, i)) return FolderMeeting::Holds;
        return FolderMeeting::Apart;
    }

    QString path_;
    QStringList up_;
    std::vector<Guarded> guarded_;
};

}  // namespace

FolderMeeting meetGuardedFolders(const QString& folder, const QStringList& guarded)
{
    const Comparison comparison(folder, guarded);
    const FolderMeeting byIdentity = comparison.byIdentity();
    return byIdentity != FolderMeeting::Apart ? byIdentity : comparison.byContent();
}

}  // namespace os
