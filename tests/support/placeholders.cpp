#include "support/placeholders.h"

#include "platform/os/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace {

bool isOpenHere(const QString& path)
{
    const QFileInfo file(path);
    if (file.isDir() || file.canonicalFilePath().isEmpty()) return false;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& descriptor : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(descriptors.filePath(descriptor)) == file.canonicalFilePath()) return true;
    return false;
}

}  // namespace

void keepPlaceholdersOfOpenFiles()
{
    os::setRemove([](const QString& path) {
        std::error_code error;
        if (isOpenHere(path)) {
            static int placeholders = 0;
            const QString placeholder =
                QFileInfo(path).dir().filePath(QStringLiteral(".nfs%1").arg(++placeholders, 24, 10, QLatin1Char('0')));
            std::filesystem::rename(path.toStdString(), placeholder.toStdString(), error);
            return error;
        }
        std::filesystem::remove(path.toStdString(), error);
        return error;
    });
}
