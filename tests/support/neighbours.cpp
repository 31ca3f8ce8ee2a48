/*
 * Puts entries of four kinds into a folder and later tells which of them differ. The constructor
 * makes them, and changed() describes what now stands at each path in a short text and compares it
 * with the text an untouched entry of that kind would give. Links lead to a file in a separate
 * temporary folder, whose content is compared too.
 */
#include "support/neighbours.h"

#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

const QByteArray content = "naapurin omaa";

QString kindOf(const QString& path)
{
    struct stat info {};
    // lstat looks at the link itself, so a link whose target has vanished still counts as a link
    // and not as gone.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return QStringLiteral("gone");
    if (S_ISLNK(info.st_mode)) return QStringLiteral("link to ") + QFileInfo(path).symLinkTarget();
    if (S_ISFIFO(info.st_mode)) return QStringLiteral("pipe");
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("folder holding ")
            + QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u',');
    if (S_ISREG(info.st_mode)) return QStringLiteral("file of ") + QString::fromUtf8(readBytes(path));
    return QStringLiteral("other");
}

}  // namespace

Neighbours::Neighbours(const QString& folder, const QList<Neighbour>& neighbours)
    : folder_(folder), neighbours_(neighbours)
{
    const QString outsideFile = outside_.filePath(QStringLiteral("muualla.txt"));
    writeBytes(outsideFile, content);
    for (const Neighbour& neighbour : neighbours_) {
        const QString path = QDir(folder_).filePath(neighbour.name);
        switch (neighbour.kind) {
        case Neighbour::Kind::File: writeBytes(path, content); break;
        case Neighbour::Kind::Folder:
            QDir().mkpath(path);
            writeBytes(QDir(path).filePath(QStringLiteral("sisalla.txt")), content);
            break;
        case Neighbour::Kind::Link: QFile::link(outsideFile, path); break;
        case Neighbour::Kind::Pipe: ::mkfifo(QFile::encodeName(path).constData(), 0600); break;
        }
    }
}

QStringList Neighbours::changed() const
{
    const QString outsideFile = outside_.filePath(QStringLiteral("muualla.txt"));
    // Indexed by Neighbour::Kind, so the order must follow the enum: File, Folder, Link, Pipe.
    const QString expected[] = {QStringLiteral("file of ") + QString::fromUtf8(content),
                                QStringLiteral("folder holding sisalla.txt"), QStringLiteral("link to ") + outsideFile,
                                QStringLiteral("pipe")};
    QStringList changed;
    for (const Neighbour& neighbour : neighbours_) {
        const QString path = QDir(folder_).filePath(neighbour.name);
        const QString now = kindOf(path);
        // The folder's description holds names only, so the file inside is read separately. If
        // just its content changed, the entry is reported although its text still reads "folder
        // holding sisalla.txt".
        const bool folderIntact = neighbour.kind != Neighbour::Kind::Folder
            || readBytes(QDir(path).filePath(QStringLiteral("sisalla.txt"))) == content;
        if (now != expected[int(neighbour.kind)] || !folderIntact)
            changed << neighbour.name + QStringLiteral(": ") + now;
    }
    // Writing through a link leaves the link's own description the same; only the target's content
    // shows it.
    if (readBytes(outsideFile) != content) changed << QStringLiteral("the file a link leads to");
    return changed;
}
