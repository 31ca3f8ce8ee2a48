/*
 * Walks the folder's entries as raw bytes and keeps the regular files whose names do not survive
 * being decoded to text and encoded back.
 */
#include "platform/os/unreadablenames.h"

#include "platform/os/files.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <algorithm>

namespace os {

QStringList filesWithUndecodableNames(const QString& folder)
{
    DIR* dir = ::opendir(QFile::encodeName(nativePath(folder)).constData());
    if (!dir) return {};
    QStringList names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const QString shown = QString::fromUtf8(name);
        struct stat status {};
        // A stray byte 0xFF decodes to U+FFFD, which encodes as three other bytes, so such a name
        // differs from its round trip.
        if (name.startsWith('.') || QFile::encodeName(shown) == name) continue;
        // The status is asked with the raw name, since the decoded text no longer leads to the
        // file.
        if (::fstatat(::dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
            names << shown;
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

}  // namespace os
