// Remote support and the locale and environment report: the help actions that look at this
// workstation rather than at the maker's web site.
#include "shell/ohje.h"

#include "common/zorivuduru2.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "platform/os/environment.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/format.h"
#include "shell/aloitus.h"
#include "shell/frmkayttajakohtainenlevyasema.h"

#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QSysInfo>

#include <functional>

namespace {

const QString crLf = QStringLiteral("\r\n");
const QString pilvessa = QStringLiteral("zv");

// The tool beside the data root, unless a copy in the per-user folder of the cloud, on the
// cloud drive Z: or in the folder above the data root takes its place. A configured path is
// taken as it is.
QString etatukityokalu()
{
    const QString nimi = ohjeAsetus(ohjeavain::etatukiohjelma);
    if (nimi.contains(u'\\') || nimi.contains(u'/')) return nimi;
    const QString ravaradessa = QStringLiteral("\\ravarade\\") + nimi;
    QString tyokalu = gJuurenPolku + nimi;
    bool loytyi = false;
    if (fe_pilvi(1) == pilvessa && fe_OnkoTiedosto(fe_LokaaliLevyasema() + ravaradessa)) {
        tyokalu = fe_LokaaliLevyasema() + ravaradessa;
        loytyi = true;
    }
    if (gJuurenPolku.left(2).compare(QStringLiteral("z:"), Qt::CaseInsensitive) == 0) {
        loytyi = false;
        if (fe_OnkoTiedosto(QStringLiteral("z:") + ravaradessa)) {
            tyokalu = QStringLiteral("z:") + ravaradessa;
            loytyi = true;
        }
    }
    const QString ylempi = fe_PaljasHakemisto(ilmanLoppuerottimia(gJuurenPolku)) + ravaradessa;
    if (!loytyi && fe_OnkoTiedosto(ylempi)) tyokalu = ylempi;
    return tyokalu;
}

QString pilvitila()
{
    if (fe_pilvi(1) == pilvessa) return pilvessa;
    if (fe_pilvi(4) == QStringLiteral("ehkäzv")) return QStringLiteral("ehkäzv");
    return QStringLiteral("?");
}

QString numeromuodot(double luku)
{
    const QString maski = QStringLiteral("### ### ##0.00");
    return QStringLiteral("Numeromuoto: ") + vb::Format(luku, maski) + crLf + QStringLiteral("Neg. nromuoto: ")
        + vb::Format(-luku, maski) + crLf + crLf;
}

// The variable where it is set, else what stands for it on this desktop.
struct Ymparistomuuttuja {
    QString nimi;
    std::function<QString()> vastine;
};

QString ymparistomuuttujat()
{
    static const Ymparistomuuttuja muuttujat[] = {
        {QStringLiteral("COMPUTERNAME"), [] { return QSysInfo::machineHostName(); }},
        {QStringLiteral("HOMEDRIVE"), [] { return QDir::toNativeSeparators(os::driveRoot()); }},
        {QStringLiteral("HOMEPATH"), [] { return QDir::toNativeSeparators(os::homeFolder()); }},
        {QStringLiteral("LOCALAPPDATA"),
         [] { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }},
        {QStringLiteral("SESSIONNAME"), [] { return os::environmentVariable(QStringLiteral("XDG_SESSION_TYPE")); }},
        {QStringLiteral("TEMP"), [] { return QDir::toNativeSeparators(QDir::tempPath()); }},
        {QStringLiteral("USERNAME"), [] { return os::environmentVariable(QStringLiteral("USER")); }},
        {QStringLiteral("OS"), [] { return QSysInfo::prettyProductName(); }},
    };
    QString teksti = QStringLiteral("%USERPROFILE%: ") + os::environmentVariable(QStringLiteral("USERPROFILE")) + crLf;
    for (const Ymparistomuuttuja& muuttuja : muuttujat) {
        QString arvo = os::environmentVariable(muuttuja.nimi);
        if (arvo.isEmpty()) arvo = muuttuja.vastine();
        teksti += u'%' + muuttuja.nimi + QStringLiteral("% = ") + arvo + crLf;
    }
    return teksti;
}

}  // namespace

void sremo_KaynnistaAsenna()
{
    trapped(111501, "remoteus", "sremo_KaynnistaAsenna", [] {
        const QString tyokalu = etatukityokalu();
        if (fe_OnkoTiedosto(tyokalu))
            fe_SuoritaOhjelma(tyokalu, ohjeAsetus(ohjeavain::etatukiparametrit));
        else
            se_AvaaNettisivu(ohjeAsetus(ohjeavain::etatukilataus));
    });
}

QString fe_MaaAsetukset()
{
    return QStringLiteral("Pvm ja klo: ") + vb::dateText(vb::Now()) + crLf + crLf + numeromuodot(12345.67)
        + numeromuodot(123456789.12) + QStringLiteral("fe_LokaaliLevyasema = ") + fe_LokaaliLevyasema() + crLf
        + QStringLiteral("fe_apppath = ") + fe_apppath() + crLf + QStringLiteral("app.path = ")
        + QDir::toNativeSeparators(os::programFolder()) + crLf + QStringLiteral("app.exename = ") + os::programName()
        + crLf + QStringLiteral("gJuurenPolku = ") + gJuurenPolku + crLf + QStringLiteral("gQYProjekti = ")
        + gQYProjekti + crLf + QStringLiteral("Pilvi = ") + pilvitila() + crLf + crLf + ymparistomuuttujat()
        + QStringLiteral("\nVersio:") + gVersio;
}

void se_NaytaMaaAsetukset()
{
    trapped(111502, "ohje", "se_NaytaMaaAsetukset", [] {
        const QString teksti = fe_MaaAsetukset();
        const int vastaus =
            ui::MsgBox(teksti + QStringLiteral("\n\nKopioidaanko leikepöydälle?"), ui::vbYesNo | ui::vbQuestion,
                       QStringLiteral("MAA -ASETUKSIA JA YMPÄRISTÖMUUTTUJIA"));
        if (vastaus != ui::vbYes) return;
        ui::clipboard().setText(teksti);
    });
}
