#include "shell/ohje.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "platform/os/environment.h"
#include "platform/os/process.h"
#include "platform/ui/prompt.h"
#include "shell/aloitus.h"
#include "shell/frmkayttajakohtainenlevyasema.h"
#include "shell/frmmdi.h"

namespace {

QString oletusarvo(const QString& avain)
{
    if (avain == ohjeavain::etatukiohjelma) return QStringLiteral("etatuki.exe");
    if (avain == ohjeavain::selain) return QStringLiteral("CHROME");
    return {};
}

bool kaytetaankoChromea()
{
    return kayttajakohtainenAsetus(QStringLiteral("chkKaytaChromea")).checkState() == 1;
}

QString tukihaunOsoite(const QString& hakusanat)
{
    return ohjeAsetus(ohjeavain::tukihaku) + hakusanat + QStringLiteral("&kutsuja=") + fe_UrlKoodattu(os::programName())
        + QStringLiteral("&versio=") + fe_UrlKoodattu(gVersio);
}

// The update replaces the program's files, so the program ends; an open company is left first
// with its end stamp, busy marker and backup offer, as on quitting.
void paivitaOhjelma()
{
    const int vastaus = ui::MsgBox(QStringLiteral("Ohjelma sammutetaan, jotta päivitys voidaan asentaa sen tilalle.\n"
                                                  "Jatketaanko?"),
                                   ui::vbYesNo | ui::vbQuestion, QStringLiteral("Päivitä ohjelma netistä"));
    if (vastaus != ui::vbYes) return;
    se_AvaaNettisivu(ohjeAsetus(ohjeavain::paivityspaketti));
    if (frmMDI::ladattu())
        Lopeta();
    else
        LopetaYrLuett();
}

void avaaOhjekirja()
{
    const QString nimi = ohjeAsetus(ohjeavain::ohjekirja);
    const QString paikallinen = gJuurenPolku + nimi;
    if (!nimi.isEmpty() && fe_OnkoTiedosto(paikallinen))
        fe_AvaaAsiakirja(paikallinen);
    else
        se_AvaaNettisivu(ohjeAsetus(ohjeavain::ohjekirjat) + nimi);
}

}  // namespace

QString ohjeAsetus(const QString& avain)
{
    const QString arvo = fe_LueAsetus(gJuurenPolku + QStringLiteral("nettiosoitteet.oma"), {}, avain);
    return arvo.isEmpty() ? oletusarvo(avain) : arvo;
}

void se_AvaaNettisivu(const QString& osoite)
{
    if (osoite.trimmed().isEmpty()) return;
    // The address goes to the browser as one argument, so nothing in it can become a command.
    const os::LaunchResult tulos =
        kaytetaankoChromea() ? os::startProgram(ohjeAsetus(ohjeavain::selain), {osoite}) : os::openDocument(osoite);
    if (tulos != os::LaunchResult::Started)
        ui::MsgBox(QStringLiteral("Verkkosivua ei voitu avata: ") + osoite, ui::vbExclamation);
}

void se_OhjeToiminto(short toiminto, const QString& hakusanat)
{
    try {
        switch (toiminto) {
        case 1: paivitaOhjelma(); break;
        case 2: se_AvaaNettisivu(tukihaunOsoite(hakusanat)); break;
        case 3: avaaOhjekirja(); break;
        default: se_AvaaNettisivu(ohjeAsetus(ohjeavain::tuotesivu)); break;
        }
    } catch (...) {
        // Help is the way out of a problem, so the search is tried once more in the desktop's
        // own browser; there is nothing left to report a failure to.
        if (toiminto != 2) return;
        try {
            os::openDocument(tukihaunOsoite(hakusanat));
        } catch (...) {}
    }
}
