/*
 * Finds the program's own file, the user's folders, the folder behind a drive letter, a mounted
 * medium and a monotonic time. Each call asks Qt or the system afresh, unless a setter has stored
 * a value for the whole process, which then wins. An empty stored value counts as none. The path
 * rules differ on purpose: the drive root comes without a trailing slash, because nativePath
 * appends a rest that starts with one, while the removable medium comes with it.
 */
#include "platform/os/environment.h"

#include "platform/resettable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

#include <chrono>

namespace os {
namespace {

QString& programFolderOverride()
{
    // Never deleted, so the reference stays valid even while other static objects are destroyed at
    // exit.
    static auto* folder = new platform::Resettable<QString>;
    return **folder;
}

QString& driveRootOverride()
{
    static auto* folder = new platform::Resettable<QString>;
    return **folder;
}

QString& removableMediumOverride()
{
    static auto* folder = new platform::Resettable<QString>;
    return **folder;
}

#ifndef Q_OS_WIN
// A folder that another file system is mounted on.
bool isMountPoint(const QString& folder)
{
    struct stat own {};
    struct stat parent {};
    // An ordinary folder, such as a mount folder left behind empty, has its parent's device number
    // and is passed over.
    return ::stat(QFile::encodeName(folder).constData(), &own) == 0
        && ::stat(QFile::encodeName(folder + QStringLiteral("/..")).constData(), &parent) == 0
        && own.st_dev != parent.st_dev;
}

QString firstMountedMedium()
{
    const QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) return {};
    // The order of the bases comes before the order of names: a volume "usb" in the first is
    // chosen over "backup" in the second.
    for (const QString& base : {QStringLiteral("/run/media/") + user, QStringLiteral("/media/") + user}) {
        const QDir media(base);
        for (const QString& name : media.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            if (isMountPoint(media.filePath(name))) return media.filePath(name) + QLatin1Char('/');
    }
    return {};
}
#endif

std::function<qint64()>& tickSource()
{
    static auto* source = new platform::Resettable<std::function<qint64()>>;
    return **source;
}

QString withoutTrailingSeparator(const QString& folder)
{
    QString cleaned = QDir::cleanPath(folder);
    // The root becomes an empty text, so that "c:\data" gives "/data" and not "//data".
    return cleaned == QStringLiteral("/") ? QString() : cleaned;
}

// The program file, also before the application object exists.
QFileInfo programFile()
{
    if (QCoreApplication::instance()) return QFileInfo(QCoreApplication::applicationFilePath());
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
}

}  // namespace

QString environmentVariable(const QString& name)
{
    const QString value = qEnvironmentVariable(name.toLocal8Bit().constData());
    // A variable that is set but empty falls back to the home folder too.
    if (value.isEmpty() && name.compare(QStringLiteral("USERPROFILE"), Qt::CaseInsensitive) == 0) return homeFolder();
    return value;
}

QString programFolder()
{
    if (!programFolderOverride().isEmpty()) return programFolderOverride();
    return programFile().absolutePath();
}

void setProgramFolder(const QString& folder)
{
    programFolderOverride() = folder;
}

QString programName()
{
    // Only the last extension goes: "tool.v2.exe" gives "tool.v2".
    return programFile().completeBaseName();
}

qint64 processId()
{
    return QCoreApplication::applicationPid();
}

QString homeFolder()
{
    return QDir::homePath();
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? homeFolder() : documents;
}

QString driveRoot()
{
    return withoutTrailingSeparator(driveRootOverride().isEmpty() ? homeFolder() : driveRootOverride());
}

void setDriveRoot(const QString& folder)
{
    driveRootOverride() = folder;
}

QString removableMedium()
{
    if (!removableMediumOverride().isEmpty()) {
        const QString folder = QDir::cleanPath(removableMediumOverride());
        // Cleaning keeps the slash of the root alone, so "/" stays "/", while "/mnt/disk//"
        // becomes "/mnt/disk/".
        return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    }
#ifdef Q_OS_WIN
    return QStringLiteral("a:\\");
#else
    return firstMountedMedium();
#endif
}

void setRemovableMedium(const QString& folder)
{
    removableMediumOverride() = folder;
}

qint64 tickCount()
{
    if (tickSource()) return tickSource()();
    // The monotonic clock counts from the system's start.
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // Parts of a millisecond are cut off: 1.9 ms counts as 1.
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

void setTickCount(std::function<qint64()> source)
{
    tickSource() = std::move(source);
}

}  // namespace os
