/*
 * Decides whether the layer may make or remove a database file at a path, and raises an error when
 * it may not. verdictOn sorts the path by the user's choices, its folder and its name; before a
 * removal, a name of a run's form also needs the file's identity among those noteMadeFile
 * recorded. The names, chosen paths and recorded files are shared by the whole process under one
 * mutex, which the public functions that use them take.
 */
#include "platform/jet/ownnames.h"

#include "platform/resettable.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <sys/stat.h>
#include <algorithm>
#include <optional>
#include <utility>

namespace jet {

namespace {

constexpr int accessError = 75;

struct Made {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Made&) const = default;
};

size_t qHash(const Made& made, size_t seed = 0)
{
    return ::qHash(std::pair<quint64, quint64>(quint64(made.device), quint64(made.inode)), seed);
}

std::optional<Made> identityOf(const QString& path)
{
    // lstat looks at a link itself, not at what it leads to, as removing the path would.
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return Made{info.st_dev, info.st_ino};
}

// Not recursive: the helpers below expect it held, and the callbacks of OwnDatabaseNames, which
// run under it, must not call back into the functions that lock it.
QMutex mutex;

// Never destroyed: a file is removed by the exit handlers of the program-wide values too. A new
// state of the program (a test's) starts without the names of the last.
OwnDatabaseNames& names()
{
    static auto* given = new platform::Resettable<OwnDatabaseNames>;
    return **given;
}

// The files this run made under a run's own form, by identity: a name alone would also be another
// workstation's file of the same form.
QSet<Made>& madeHere()
{
    static auto* made = new QSet<Made>;
    return *made;
}

// The paths the user chose, as ChosenFile gives them.
QList<QString>& chosen()
{
    static auto* paths = new QList<QString>;
    return *paths;
}

QString comparable(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

enum class Verdict { Free, Kept, RunOwn, Foreign };

Verdict verdictOn(const QString& path)
{
    const OwnDatabaseNames& given = names();
    if (!given.isSharedFolder || chosen().contains(comparable(path))) return Verdict::Free;
    const QFileInfo file(path);
    if (!given.isSharedFolder(QDir::toNativeSeparators(file.absolutePath()))) return Verdict::Free;
    const QString name = file.fileName();
    // Asked before the run forms, so a name that fits both counts as kept and needs no proof of
    // who made the file.
    if (given.isKeptName && given.isKeptName(name)) return Verdict::Kept;
    const bool runOwn = std::any_of(given.runForms.cbegin(), given.runForms.cend(),
                                    [&](const os::NameForm& form) { return form.matches(name); });
    return runOwn ? Verdict::RunOwn : Verdict::Foreign;
}

[[noreturn]] void refuse(const QString& path)
{
    throw vb::Error(accessError,
                    vb::errorText(accessError) + QStringLiteral(": ") + QDir::toNativeSeparators(path));
}

}  // namespace

const os::NameForm& besideForm()
{
    static const auto* form = new os::NameForm(os::NameForm().text(QStringLiteral(".")).given().text(QStringLiteral(".uusi-")).random(6));
    return *form;
}

std::unique_ptr<os::WorkFolder> workFolderBeside(const QString& path)
{
    const QFileInfo place(path);
    os::removeAbandonedWorkFolders(place.absolutePath(), besideForm());
    return std::make_unique<os::WorkFolder>(place.absolutePath(), besideForm(), place.fileName());
}

ChosenFile::ChosenFile(const QString& path) : path_(comparable(path))
{
    const QMutexLocker lock(&mutex);
    // A list, not a set: two ChosenFile objects on one path add it twice, and the end of one
    // leaves the other's entry.
    chosen().append(path_);
}

ChosenFile::~ChosenFile()
{
    const QMutexLocker lock(&mutex);
    chosen().removeOne(path_);
}

void setOwnDatabaseNames(OwnDatabaseNames given)
{
    const QMutexLocker lock(&mutex);
    names() = std::move(given);
}

void requireNameToMake(const QString& path)
{
    const QMutexLocker lock(&mutex);
    if (verdictOn(path) == Verdict::Foreign) refuse(path);
}

void requireNameToRemove(const QString& path)
{
    const QMutexLocker lock(&mutex);
    switch (verdictOn(path)) {
    case Verdict::Free:
    case Verdict::Kept: return;
    case Verdict::RunOwn: {
        const std::optional<Made> file = identityOf(path);
        // With nothing at the path there is nothing to protect, so a missing file passes.
        if (!file || madeHere().contains(*file)) return;
        break;
    }
    case Verdict::Foreign: break;
    }
    refuse(path);
}

QString freeBackupName(const QString& path)
{
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1.%2.bak").arg(path, QString::number(n));
        // exists follows a link and gives false for one that leads nowhere, so links are asked
        // about separately.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) return candidate;
    }
}

void noteMadeFile(const QString& path)
{
    const QMutexLocker lock(&mutex);
    if (verdictOn(path) != Verdict::RunOwn) return;
    if (const std::optional<Made> file = identityOf(path)) madeHere().insert(*file);
}

void forgetMadeFile(const QString& path)
{
    const QMutexLocker lock(&mutex);
    // A renamed file keeps its inode, so its new path finds the entry noted under the old one.
    if (const std::optional<Made> file = identityOf(path)) madeHere().remove(*file);
}

}  // namespace jet
