#include "backup/vezuvuvlenu.h"

#include "common/zorivuduru2.h"
#include "core/errortrap.h"
#include "core/hooks.h"
#include "core/tiedostot.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"

#include <QDir>

namespace {

const char* const moduuli = "VezuvuvLenu";
const QString muistioNimi = QStringLiteral("kelvio-muistio.exe");
const QString tekstieditori = QStringLiteral("NOTEPAD");

// A program built for this system carries no extension off Windows.
QStringList muistionNimet()
{
#ifdef Q_OS_WIN
    return {muistioNimi};
#else
    return {muistioNimi, QStringLiteral("kelvio-muistio")};
#endif
}

QStringList ohjelmakansiot()
{
    QStringList kansiot;
    const QString paikallinen = fe_LokaaliLevyasema();
    if (!paikallinen.isEmpty()) kansiot << paikallinen + QStringLiteral("\\ravarade");
#ifdef Q_OS_WIN
    kansiot << QStringLiteral("c:\\ravarade");
#endif
    kansiot << os::programFolder();
    for (const QString& kansio :
         os::environmentVariable(QStringLiteral("PATH")).split(QDir::listSeparator(), Qt::SkipEmptyParts))
        kansiot << kansio;
    return kansiot;
}

}  // namespace

QString notepad()
{
    return trapped(202403202, moduuli, "notepad", tekstieditori, [&] {
        QString ohjelma = tekstieditori;
        if (core::perUserSelected(QStringLiteral("optKelvioMuistio2")))
            ohjelma = fe_KelvioMuistio();
        else if (core::perUserSelected(QStringLiteral("optMuistionSijaanOhjelma")))
            ohjelma = core::perUserText(QStringLiteral("txtMuistionSijaanOhjelma"));
        return fe_OnkoTiedosto(ohjelma) ? ohjelma : tekstieditori;
    });
}

QString fe_KelvioMuistio()
{
    return trapped(202403201, moduuli, "fe_KelvioMuistio", QString(), [&] {
        for (const QString& kansio : ohjelmakansiot())
            for (const QString& nimi : muistionNimet()) {
                const QString polku = QDir::toNativeSeparators(QDir(os::nativePath(kansio)).filePath(nimi));
                if (fe_OnkoTiedosto(polku)) return polku;
            }
        return QString();
    });
}
