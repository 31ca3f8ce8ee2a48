#pragma once
// Findings of the own-files check on the tree as it was when the check became an allow-list, each
// once per time it is found in its file, without its line number. The routines named are being
// moved onto the os layer: the lead empties this list as their branches come in, and the check
// holds without it. Never add to it.
#include <QStringList>

inline const QStringList ownFilesKnownFindings{
    QStringLiteral("backup/euromuunnos.cpp: a file opened by a plain open (f.open)"),
    QStringLiteral("backup/euromuunnos.cpp: a folder made or removed by Qt (.mkdir)"),
    QStringLiteral("backup/euromuunnos.cpp: a raw removal of the os layer (os::removeEmptyFolder)"),
    QStringLiteral("backup/euromuunnos.cpp: a raw removal of the os layer (os::removeEmptyFolder)"),
    QStringLiteral("backup/euromuunnos.cpp: a raw removal of the os layer (os::removeEmptyFolder)"),
    QStringLiteral("backup/euroyht2.cpp: a file removed, renamed, linked or copied by Qt (QFile::remove)"),
    QStringLiteral("backup/zavaloitus_levyke.cpp: a file opened by a plain open (lahde.open)"),
    QStringLiteral("backup/zavaloitus_levyke.cpp: entries removed after a listing (fe_PoistaTiedosto)"),
    QStringLiteral("common/euro_tietokannat.cpp: a folder made or removed by Qt (.rmdir)"),
    QStringLiteral("common/frmtulostimenkysyminen.cpp: a raw removal of the os layer (os::removeFile)"),
    QStringLiteral("common/frmtulostin.cpp: a raw removal of the os layer (os::removeFile)"),
    QStringLiteral("core/asetukset.cpp: a file opened by a plain open (file.open)"),
    QStringLiteral("core/tiedostot.cpp: a raw removal of the os layer (os::removeFile)"),
    QStringLiteral("core/vaihto.cpp: a file opened by a plain open (tiedosto.open)"),
    QStringLiteral("core/vaihto.cpp: a file removed, renamed, linked or copied by Qt (QFile::remove)"),
    QStringLiteral("core/vaihto.cpp: a raw removal of the os layer (os::removeFile)"),
    QStringLiteral("core/vaihto.cpp: a raw removal of the os layer (os::removeFile)"),
    QStringLiteral("core/vaihto.cpp: a raw removal of the os layer (os::removeFile)"),
    QStringLiteral("dormant/finvoiceyhteiset_alv.cpp: a file opened by a plain open (lahde.open)"),
    QStringLiteral("dormant/finvoiceyhteiset_haku_ikkunat.cpp: a file opened by a plain open (lahde.open)"),
    QStringLiteral("dormant/finvoiceyhteiset_haku_ikkunat.cpp: a file opened by a plain open (lahde.open)"),
    QStringLiteral(
        "dormant/finvoiceyhteiset_receiverinfo.cpp: a file removed, renamed, linked or copied by Qt (QFile::remove)"),
    QStringLiteral("dormant/finvoiceyhteiset_receiverinfo.cpp: a raw removal of the os layer (os::removeFile)"),
    QStringLiteral("dormant/zorivuduru2_lomakkeet_ikkunat.cpp: a file opened by a plain open (tiedosto.open)"),
    QStringLiteral("dormant/zorivuduru2_lomakkeet_ikkunat.cpp: a folder made or removed by Qt (.mkpath)"),
    QStringLiteral("dormant/zorivuduru2_tiedostot.cpp: a file opened by a plain open (lahde.open)"),
    QStringLiteral("dormant/zorivuduru2_tiedostot.cpp: a file opened by a plain open (lahde.open)"),
    QStringLiteral("einvoice/esitystiedostot.cpp: a file opened by a plain open (lasku.open)"),
    QStringLiteral("ledger/ostolaskuntallennus.cpp: a file opened by a plain open (merkki.open)"),
    QStringLiteral("ledger/ostolaskuntallennus.cpp: a file removed, renamed, linked or copied by Qt (QFile::remove)"),
    QStringLiteral("payments/sepa_yhdistely.cpp: a file opened by a plain open (tiedosto.open)"),
    QStringLiteral("payments/sepatilisiirto.cpp: a file opened by a plain open (tiedosto.open)"),
    QStringLiteral("payments/sepatilisiirto.cpp: a file removed, renamed, linked or copied by Qt (QFile::remove)"),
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
    QStringLiteral("platform/print/qtprinters.cpp: a file written by Qt's printing (setOutputFileName)"),
    QStringLiteral("platform/xml/xslt.cpp: a file opened by a plain open (file.open)"),
    QStringLiteral("shell/aloitus.cpp: a raw removal of the os layer (os::removeFile)"),
    QStringLiteral("shell/frmvirhelokintarkastelu.cpp: a file removed, renamed, linked or copied by Qt (log.remove)"),
    QStringLiteral("shell/suosikit_ikkunat.cpp: a file opened by a plain open (tiedosto.open)"),
    QStringLiteral("shell/zavaloitus.cpp: a file opened by a plain open (tiedosto.open)"),
};
