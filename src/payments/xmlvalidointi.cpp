/*
 * Finds the separate XML validator program, starts it, and reads the user's settings for it.
 * kaytettava() takes the user's own location if it is accepted and otherwise tries the standard
 * places in turn; the path it gives is what kaynnista() expects. An empty path means that no
 * validator was found.
 */
#include "payments/xmlvalidointi.h"

#include "common/zorivuduru2.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/ohje_yhteiset.h"
#include "core/tiedostot.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"

#include <algorithm>

namespace xmlvalidointi {
namespace {

// Begins with a separator, so what it is joined to must not end in one: "c:" gives "c:\zenvira\"
// and the program's name.
const QString paate = QStringLiteral("\\zenvira\\KelvioXmlValidaattori.exe");

// The drive a path lies on: its own letter, else the drive that stands for "c:".
QString asema(const QString& polku)
{
    // "D:\ohjelmat" gives "D:"; a network path has no drive letter and gives "c:".
    return os::startsWithDrive(polku) ? polku.left(2) : QStringLiteral("c:");
}

}  // namespace

QString asetustiedosto()
{
    return gJuurenPolku + QStringLiteral("xmlvalid.oma");
}

bool alaValidoi()
{
    // Only the text "1" turns validation off; a missing or different value leaves it on.
    return fe_LueAsetus(asetustiedosto(), {}, QStringLiteral("chkAlaValidoi")) == u"1";
}

QString omaSijainti()
{
    return fe_LueAsetus(asetustiedosto(), {}, QStringLiteral("txtXmlValidaattorinSijainti"));
}

QString eiTarjotaTiedosto()
{
    return fe_AikaleimaTyontekijakansio() + QStringLiteral("xmlvalid.oma");
}

QString paikkaP()
{
    return os::nativePath(fe_PaljasHakemisto(ilmanLoppuerottimia(os::programFolder())) + paate);
}

QString paikkaD()
{
    return os::nativePath(asema(os::programFolder()) + paate);
}

QString paikkaC()
{
    return os::nativePath(QStringLiteral("c:") + paate);
}

bool kelpaa(const QString& polku)
{
    return !polku.isEmpty() && os::isTrustedProgram(polku);
}

QString ensimmainen(const QStringList& paikat)
{
    const auto loytyi = std::find_if(paikat.begin(), paikat.end(), kelpaa);
    return loytyi == paikat.end() ? QString() : *loytyi;
}

QString kaytettava(const QString& oma)
{
    // The order decides which copy runs when several are installed. With the program folder on c:
    // the last two places are the same.
    return kelpaa(oma) ? oma : ensimmainen({paikkaP(), paikkaD(), paikkaC()});
}

void kaynnista(const QString& validaattori, const QString& parametri)
{
    // An empty parametri is left out altogether, so the program does not receive an empty
    // argument.
    fe_SuoritaOhjelma(validaattori, parametri.isEmpty() ? QStringList() : QStringList{parametri});
}

QString zenviraKansio()
{
    return fe_PaljasHakemisto(ilmanLoppuerottimia(gJuurenPolku)) + QStringLiteral("/zenvira");
}

void avaaAsennussivu()
{
    const QString osoite =
        fe_LueAsetus(gJuurenPolku + QStringLiteral("nettiosoitteet.oma"), {}, ohjeavain::xmlvalidaattorilataus);
    // The address is only tested here; the hook is given the key, not the address. An empty
    // setting fails the test, and a hook that is not set is passed over, so in both cases nothing
    // opens.
    if (!osoite.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) return;
    if (const auto& avaa = core::hooks().openHelpPage) avaa(ohjeavain::xmlvalidaattorilataus);
}

}  // namespace xmlvalidointi
