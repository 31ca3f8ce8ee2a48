#include "backup/vezuvuvlenu.h"

#include "common/zorivuduru2.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/tiedostot.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char* const moduuli = "VezuvuvLenu";
const QString muistioNimi = QStringLiteral("kelvio-muistio.exe");
const QString tekstieditori = QStringLiteral("NOTEPAD");

// A program built for this system carries no extension off Windows.
QStringList ohjelmanNimet(const QString& nimi)
{
#ifdef Q_OS_WIN
    return {nimi};
#else
    return {nimi, QFileInfo(nimi).completeBaseName()};
#endif
}

QString tiedostoKansiossa(const QString& kansio, const QString& nimi)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QDir(os::nativePath(kansio)).filePath(nimi)));
}

// Where the separate notes program may lie, in the order it is looked for: "ravarade" of the
// user-local folder (on Windows also "c:\ravarade"), "ravarade" beside the data root and on the
// data root's drive, the data root itself (also under the older name), then beside this program
// and on the PATH.
QStringList muistionPaikat()
{
    QStringList paikat;
    const auto lisaa = [&paikat](const QString& kansio, const QString& nimi) {
        for (const QString& versio : ohjelmanNimet(nimi)) paikat << tiedostoKansiossa(kansio, versio);
    };
    const QString paikallinen = fe_LokaaliLevyasema();
    if (!paikallinen.isEmpty()) lisaa(paikallinen + QStringLiteral("\\ravarade"), muistioNimi);
#ifdef Q_OS_WIN
    lisaa(QStringLiteral("c:\\ravarade"), muistioNimi);
#endif
    QString juuri = gJuurenPolku;
    if (juuri.endsWith(QLatin1Char('\\')) || juuri.endsWith(QLatin1Char('/'))) juuri.chop(1);
    if (!juuri.isEmpty()) {
        lisaa(juuri + QStringLiteral("\\..\\ravarade"), muistioNimi);
        if (os::startsWithDrive(juuri)) lisaa(juuri.left(1) + QStringLiteral(":\\ravarade"), muistioNimi);
        lisaa(juuri, muistioNimi);
        lisaa(juuri, QStringLiteral("kelvio-m.exe"));
    }
    lisaa(os::programFolder(), muistioNimi);
    for (const QString& kansio :
         os::environmentVariable(QStringLiteral("PATH")).split(QDir::listSeparator(), Qt::SkipEmptyParts))
        lisaa(kansio, muistioNimi);
    return paikat;
}

// A program that users other than its owner may change could be anyone's: data folders are
// often shared, and every user who shows a file would start it.
bool vainOmistajaVoiMuuttaa(const QString& ohjelma)
{
    const QFileInfo tiedosto(os::nativePath(ohjelma));
    return !(tiedosto.permissions() & (QFile::WriteGroup | QFile::WriteOther));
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
        for (const QString& polku : muistionPaikat())
            if (fe_OnkoTiedosto(polku) && vainOmistajaVoiMuuttaa(polku)) return polku;
        return QString();
    });
}
