/*
 * Holds small desktop helpers: opening a product page, one shared notice window, the question
 * before a row is deleted, a search for the same place in two lists, and arrow keys sent to the
 * focused control. Several are thin forms of another: hiding the notice is showing it with empty
 * texts, the key filter asks through the delete question, and both list checks call one search
 * with their own list count. The browser and the key strokes are reached through core::hooks(),
 * whose entries may be unset and are tested before use.
 */
#include "dormant/zorivuduru2_ymparisto.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/otsikko_ikkunat.h"
#include "dormant/frmilmoitus.h"
#include "dormant/frmoikaisuperuste.h"
#include "platform/os/environment.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/datetime.h"

#include <QApplication>
#include <QIODevice>
#include <QLabel>
#include <QLocale>

namespace dormant {
namespace {

const char* const moduuli = "ZoriVudUru2";
constexpr int poistonappain = 46;

// The maker's pages are settings of "nettiosoitteet.oma", as its other addresses.
QString tuotesivu(int tapa)
{
    // Mode 1 is settled before the program's name is looked at. For other modes the first fragment
    // found in the lower-cased name decides, so the order of the table matters if a name holds two
    // of them; with no match the support page's key is given.
    if (tapa == 1) return QStringLiteral("paivityssivu");
    const QString ohjelma = os::programName().toLower();
    const struct {
        const char* nimessa;
        const char* avain;
    } sivut[] = {
        {"zarvok", "laskutussivu"},
        {"zelko", "palkkasivu"},
        {"talma", "tuotesivu"},
        {"zorku", "isannointisivu"},
    };
    for (const auto& sivu : sivut)
        if (ohjelma.contains(QLatin1String(sivu.nimessa))) return QString::fromLatin1(sivu.avain);
    return QStringLiteral("tukisivu");
}

bool kahdesti(const ui::Window& lomake, int listoja)
{
    // Each list's text goes to the slot of its control index. A list that is absent from the
    // window leaves its slot empty, and empty slots never count as a match.
    QStringList paikat(listoja);
    for (const ui::Control& kontrolli : lomake.controls()) {
        const std::optional<int> i = kontrolli.arrayIndex();
        if (kontrolli.name() == QLatin1String("lstVuokrapaikat") && i && *i >= 0 && *i < listoja)
            paikat[*i] = kontrolli.text();
    }
    // Each pair is compared once, 21 pairs for 7 lists, and the first match ends the search, so
    // one message comes however many places are doubled.
    for (int i = 0; i < listoja - 1; ++i) {
        for (int j = i + 1; j < listoja; ++j) {
            if (paikat[i].isEmpty() || paikat[i] != paikat[j]) continue;
            ui::restorePointer();
            ui::MsgBox(QStringLiteral("Valitse siten, että kahdessa sarakkeessa ei ole samaa vuokrapaikkaa!"));
            return true;
        }
    }
    return false;
}

}  // namespace

bool OnkoVirheitaKaynnistyksessa()
{
    // A share named without a drive letter could not be started from where drive letters name
    // the places; here every absolute path begins with "/" and a share is a folder like any
    // other, so there is nothing to find.
    gKaynnistysvirhe = false;
    return false;
}

bool fe_OnkoWindowsinPaivamaaramuotoSuomalainen()
{
    return trapped(4401, "zorivuduru2", "fe_OnkoWindowsinPaivamaaramuotoSuomalainen", false, [] {
        // Only the dots are counted: 5.3.2024 and 5.3.24 both pass, 2024-03-05 does not.
        if (QLocale().toString(vb::Date(), QLocale::ShortFormat).count(u'.') == 2) return true;
        ui::MsgBox(QStringLiteral("Päivämääärä ei ole muotoa p.k.vvvv\nVaihda Windowsin aluekohtaiset asetukset suomalaisiksi."));
        return false;
    });
}

void se_AvaaTuotesivu(int tapa)
{
    // Read outside the try block because the message in the handler needs the address too.
    const QString osoite = fe_LueAsetus(gJuurenPolku + QStringLiteral("nettiosoitteet.oma"), {}, tuotesivu(tapa));
    try {
        // The error raised here only leads to the handler: an empty address, an unset hook and a
        // browser that fails to open all end in the same request to open the page by hand.
        if (osoite.isEmpty() || !core::hooks().openWebPage) vb::raise(5);
        core::hooks().openWebPage(osoite);
    } catch (...) {
        ui::MsgBox(QStringLiteral("Avaa selainohjelmaasi sivu \n") + osoite);
    }
}

void se_TrimmaaTekstikentat(const ui::Window& lomake)
{
    // Trimming takes tabs and line breaks off both ends as well as spaces, and leaves controls of
    // other kinds alone.
    for (ui::Control kontrolli : lomake.controls())
        if (kontrolli.kind() == ui::ControlKind::TextBox) kontrolli.setText(kontrolli.text().trimmed());
}

void se_NaytaIlmoitusikkuna(const QString& teksti, const QString& otsikko)
{
    if (teksti.isEmpty() && otsikko.isEmpty()) {
        // Asks for the window only if it is already loaded, so that hiding does not create one.
        if (frmIlmoitus* ikkuna = frmIlmoitus::ladattu()) ikkuna->hide();
    } else {
        frmIlmoitus* ikkuna = frmIlmoitus::lataa();
        ui::setCaption(ikkuna, otsikko);
        se_DebugOtsikko(ikkuna);
        ikkuna->lblTeksti()->setText(teksti);
        ikkuna->show();
        ikkuna->raise();
    }
    // Lets the window be drawn or vanish at once even when the caller goes on working without
    // returning to the event loop. Other waiting events run here too, so a caller must be ready
    // for its own handlers to be entered.
    QApplication::processEvents();
}

void se_PiilotaIlmoitusikkuna()
{
    se_NaytaIlmoitusikkuna({}, {});
}

bool fe_PeruttiinkoRivinPoisto()
{
    const QWidget* aktiivinen = QApplication::activeWindow();
    // The second button, No, is the default, so a bare Enter keeps the row. Every answer but Yes
    // counts as cancelled.
    return ui::MsgBox(QStringLiteral("Poistetaanko rivi?"), ui::vbYesNo | ui::vbDefaultButton2,
                      aktiivinen ? aktiivinen->objectName() : QString())
        != ui::vbYes;
}

int fe_RivinPoistoNappain(int nappain)
{
    // The result is meant to replace the key code: 0 stands for no key, so a refused delete has
    // nothing left to act on.
    if (nappain != poistonappain) return nappain;
    return fe_PeruttiinkoRivinPoisto() ? 0 : poistonappain;
}

bool fe_VuokrapaikkaKahdesti(const ui::Window& lomake)
{
    return kahdesti(lomake, 12);
}

bool fe_VuokrapaikkaKahdesti7(const ui::Window& lomake)
{
    return kahdesti(lomake, 7);
}

void se_KirjoitaOikaisuperuste(QIODevice& tiedosto)
{
    frmOikaisuperuste dialogi(QApplication::activeWindow());
    dialogi.exec();
    // The dialog's return value is not looked at; an empty line alone tells that no reason was
    // chosen, and then nothing is written.
    const QString rivi = dialogi.valittuRivi();
    if (!rivi.isEmpty()) tiedosto.write((rivi + QStringLiteral("\r\n")).toLatin1());
}

void se_NuoliAlasYlos()
{
    // The second stroke takes back the first, so a control that could move down ends where it
    // began.
    if (core::hooks().sendKeys) core::hooks().sendKeys(QStringLiteral("{DOWN}{UP}"), true);
}

void se_NuoliYlosAlas()
{
    if (core::hooks().sendKeys) core::hooks().sendKeys(QStringLiteral("{UP}{DOWN}"), true);
}

}  // namespace dormant
