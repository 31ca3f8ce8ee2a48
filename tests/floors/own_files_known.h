#pragma once
// Findings of the own-files check on the tree as it was when the check became an allow-list, each
// once per time it is found in its file, without its line number. The routines named are being
// moved onto the os layer: the lead empties this list as their branches come in, and the check
// holds without it. Never add to it.
#include <QStringList>

inline const QStringList ownFilesKnownFindings{
    QStringLiteral("backup/euromuunnos.cpp: a raw removal of the os layer (os::removeEmptyFolder)"),
    QStringLiteral("backup/euromuunnos.cpp: a raw removal of the os layer (os::removeEmptyFolder)"),
    QStringLiteral("backup/euromuunnos.cpp: a raw removal of the os layer (os::removeEmptyFolder)"),
    QStringLiteral("common/euro_tietokannat.cpp: a folder made or removed by Qt (.rmdir)"),
    QStringLiteral("dormant/zorivuduru2_lomakkeet_ikkunat.cpp: a folder made or removed by Qt (.mkpath)"),
    QStringLiteral("einvoice/esitystiedostot.cpp: a file opened by a plain open (lasku.open)"),
    QStringLiteral("platform/jet/connection.cpp: a file opened by a plain open (file.open)"),
    QStringLiteral("platform/jet/connection.cpp: a file removed, renamed, linked or copied by Qt (QFile::remove)"),
    QStringLiteral(
        "platform/jet/database.cpp: a file made, renamed or removed by std::filesystem (filesystem::create_hard_link)"),
    QStringLiteral("platform/jet/database.cpp: a file opened by a plain open (file.open)"),
    QStringLiteral("platform/jet/database.cpp: a file removed, renamed, linked or copied by Qt (file.remove)"),
    QStringLiteral("platform/jet/database.cpp: a raw removal of the os layer (os::removeFolderWithFiles)"),
    QStringLiteral("platform/jet/database.cpp: entries removed after a listing (os::removeFolderWithFiles)"),
    QStringLiteral("platform/jet/maintenance.cpp: a file opened by a plain open (file.open)"),
    QStringLiteral("platform/jet/maintenance.cpp: a file removed, renamed, linked or copied by Qt (QFile::remove)"),
    QStringLiteral("platform/xml/xslt.cpp: a file opened by a plain open (file.open)"),
};
