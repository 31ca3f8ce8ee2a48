/*
 * Replaces the removal routine of the os layer with one that renames a locked file to a numbered
 * placeholder in its own folder and deletes any other path.
 */
#include "support/placeholders.h"

#include "platform/os/files.h"
#include "platform/os/runlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace {

// A lock that cannot be taken counts as held only if the path exists.
bool heldOpen(const QString& path)
{
    if (QFileInfo(path).isDir()) return false;
    os::RunLock probe;
    return !probe.take(path, false) && QFileInfo::exists(path);
}

}  // namespace

void keepPlaceholdersOfOpenFiles()
{
    os::setRemove([](const QString& path) {
        std::error_code error;
        if (heldOpen(path)) {
            static int placeholders = 0;
            // The first name is .nfs, 23 zeros and a 1; the process-wide count keeps later ones
            // different.
            const QString placeholder =
                QFileInfo(path).dir().filePath(QStringLiteral(".nfs%1").arg(++placeholders, 24, 10, QLatin1Char('0')));
            std::filesystem::rename(QFile::encodeName(path).toStdString(), QFile::encodeName(placeholder).toStdString(),
                                    error);
            return error;
        }
        std::filesystem::remove(QFile::encodeName(path).toStdString(), error);
        return error;
    });
}
