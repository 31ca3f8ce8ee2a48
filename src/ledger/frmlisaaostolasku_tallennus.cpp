// The checks of invoice entry as the user leaves its boxes, and the save buttons: the checks in
// their order, the save (ostolaskuntallennus) and each button's follow-up. A failed save keeps the
// window as it was, so nothing typed is lost.
#include "ledger/frmlisaaostolasku.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/tietokanta.h"
#include "ledger/ostolaskuntallennus.h"
#include "ledger/ostolaskut.h"
#include "ledger/pvmero.h"
#include "ledger/tiliointi.h"
#include "ledger/tiliointi_ikkunat.h"
#include "platform/ui/keyboard_rules.h"
#include "platform/ui/prompt.h"
#include "platform/ui/tab_order.h"
#include "platform/vb/datetime.h"
#include "register/frmlisaamyyja.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace ostolaskuntallennus;

namespace {

const char* const lomake = "frmLisaaOstolasku";

// The button pressed decides the wording of a refusal, whether the posting tab comes forward, and
// what follows the save.
enum class Nappi { Poistu, Jatka, JatkaSeuraavaKuu };

QLineEdit* laatikko(const QWidget& ikkuna, const char* nimi)
{
    return ikkuna.findChild<QLineEdit*>(QString::fromLatin1(nimi));
}

// A name without a single-line box gives an empty text instead of a null access; laatikko() itself
// returns null then.
QString teksti(const QWidget& ikkuna, const char* nimi)
{
    const QLineEdit* ruutu = laatikko(ikkuna, nimi);
    return ruutu ? ruutu->text() : QString();
}

// The values by which a duplicate invoice is recognised, both in the warning as a box is left and
// in the check before a save. They are given by position, so their order must match the fields of
// Tunnusmerkit.
Tunnusmerkit tunnusmerkit(const QWidget& ikkuna)
{
    return {teksti(ikkuna, "txtMyyjanNimi"), teksti(ikkuna, "txtErapaiva"), teksti(ikkuna, "txtViitenumero"),
            teksti(ikkuna, "txtSumma")};
}

Lasku lasku(const QWidget& ikkuna)
{
    Lasku l;
    // Each single-line box whose name begins with txt goes along under its object name, disabled
    // ones included, so a new box needs no change here. The message is a QPlainTextEdit, which
    // this search does not find, and is added separately.
    for (const QLineEdit* ruutu : ikkuna.findChildren<QLineEdit*>())
        if (ruutu->objectName().startsWith(QLatin1String("txt"))) l.tekstit.insert(ruutu->objectName(), ruutu->text());
    if (const auto* viesti = ikkuna.findChild<QPlainTextEdit*>(QStringLiteral("txtViesti")))
        l.tekstit.insert(viesti->objectName(), viesti->toPlainText());
    l.viestinTyyppi = ikkuna.findChild<QComboBox*>(QStringLiteral("lstViestinTyyppi"))->currentText();
    return l;
}

// The focus goes to "&Poistu" or "T&yhjennä": a wrong value is no reason for a message.
bool poistutaan()
{
    // During a FocusOut Qt already reports the widget that is receiving the focus, so this tells
    // where the user is going. It is null when the focus leaves the program, and the answer is
    // then false.
    const QWidget* fokus = QApplication::focusWidget();
    return fokus && (fokus->objectName() == u"cmdPoistu" || fokus->objectName() == u"cmdTyhjenna");
}

const QString vaadiTiliointiOhje = QStringLiteral(
    "(tämän huomautuksen saa pois poistamalla valinnan kohdassa: määritä / perustiedot / tiliöinti / [ ] Tarkista ja "
    "vaadi tiliöinti aina ostolaskua lisättäessä)");

// The question about a voucher number in use; No takes the user to the number.
bool tallennetaankoSilti(frmLisaaOstolasku& ikkuna, const QString& tositenumero)
{
    if (kysyKaytossaOlevasta(tositenumero)) return true;
    ikkuna.valilehdet()->setCurrentIndex(0);
    // A disabled number box cannot be corrected, so it does not get the focus.
    if (QLineEdit* tosite = laatikko(ikkuna, "txtTositenumero"); tosite->isEnabled()) ui::focusToReplace(tosite);
    return false;
}

// The checks of the save buttons in their order; true when the invoice may be saved, with
// tositeVapaana when the voucher number was found free.
bool saaTallentaa(frmLisaaOstolasku& ikkuna, Nappi nappi, bool& tositeVapaana)
{
    QTabWidget* valilehdet = ikkuna.valilehdet();
    if (!vb::IsDate(teksti(ikkuna, "txtLaskunPvm"))) {
        ui::MsgBox(QStringLiteral("Anna laskun päivämäärä tunnistettavassa muodossa!"));
        return false;
    }
    if (teksti(ikkuna, "txtSumma").trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Laskun summaa ei ole syötetty."));
        return false;
    }
    QLineEdit* viite = laatikko(ikkuna, "txtViitenumero");
    if (viite->text().trimmed().isEmpty()
        && ikkuna.findChild<QComboBox*>(QStringLiteral("lstViestinTyyppi"))->currentIndex() == 0
        && teksti(ikkuna, "txtEndToEndViesti").trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Viitenumeroa ei ole syötetty, vaikka viestin tyypiksi on valittu 1 = viite"));
        // With the box disabled the user could not add a reference, so after the message the
        // checks go on instead of blocking the save.
        if (viite->isEnabled()) {
            valilehdet->setCurrentIndex(0);
            viite->setFocus();
            return false;
        }
    }
    // An edited invoice is already in the ledger and would be found as its own duplicate, so the
    // duplicate and voucher number checks concern new invoices only.
    const bool uusi = !gKorjaustila;
    if (uusi && EiTallennetaSamaaLaskua(tunnusmerkit(ikkuna), ikkuna.kirjanpito())) return false;
    const QString tosite = teksti(ikkuna, "txtTositenumero");
    // Stays false for an edited invoice, and also when the user accepts a number already in use:
    // it tells the save that the number was found free, not that it was approved.
    tositeVapaana = uusi && !TositenumeroJoKaytossa(tosite, ikkuna.kirjanpito());
    if (uusi && !tositeVapaana && !tallennetaankoSilti(ikkuna, tosite)) return false;
    // The differences are worked out afresh before erot() is read below; this is done even when
    // the settings do not require postings.
    ikkuna.tiliointi().LaskeErot();
    if (gPT(QStringLiteral("chkVaadiTiliointi")) != u"1") return true;
    const Erot erot = ikkuna.tiliointi().tiliointi().erot();
    // A difference between debit and credit stops the save outright, whereas postings that merely
    // disagree with the invoice sum can be accepted at the question further down.
    if (erot.dk != 0) {
        ui::MsgBox(QStringLiteral("Tiliöinnissä debet- tai kredit-eroa. En voi ")
                   + (nappi == Nappi::Poistu ? QStringLiteral("tallettaa.") : QStringLiteral("tallentaa."))
                   + QStringLiteral("\n\n") + vaadiTiliointiOhje);
        if (nappi != Nappi::Poistu) valilehdet->setCurrentIndex(1);
        return false;
    }
    if (erot.kredit == 0) return true;
    const QString ero = eronTeksti(erot.kredit);
    return ui::MsgBox(QStringLiteral("Tiliöinti ei täsmää laskun summaan. \r\nErotus: ") + ero
                          + QStringLiteral("\r\nTallennanko silti?"),
                      ui::vbYesNo | ui::vbDefaultButton2, QStringLiteral("Ero:") + ero)
        == ui::vbYes;
}

// The checks, a new seller into the register when the invoice has no seller number, and the save.
bool tallenna(frmLisaaOstolasku& ikkuna, Nappi nappi)
{
    bool tositeVapaana = false;
    if (!saaTallentaa(ikkuna, nappi, tositeVapaana)) return false;
    // The seller dialog comes before lasku() reads the boxes, so whatever it writes into the
    // invoice is saved too.
    if (teksti(ikkuna, "txtMyyjanNumero").isEmpty()) frmLisaaMyyja::nayta(&ikkuna);
    // gVainTiliointi is tested first and wins when both flags are set.
    const Tallennuslaji tapa =
        gVainTiliointi ? Tallennuslaji::VainTiliointi : (gKorjaustila ? Tallennuslaji::Korjaus : Tallennuslaji::Uusi);
    // The save works on copies of the id counters. They are written back to the window only after
    // it succeeds, so a failed save leaves the window's next ids as they were.
    Tunnisteet laskurit{ikkuna.seuraavaLaskuntunniste(), ikkuna.seuraavaReskontratunniste()};
    Lasku tallennettava = lasku(ikkuna);
    tallennettava.ehdotettuTosite = ikkuna.ehdotettuTositenumero();
    tallennettava.tositeVapaana = tositeVapaana;
    // The last argument lets the save put the same voucher number question itself; a No there
    // takes the user to the number box, as in the checks.
    const bool tallennettu =
        folTallenna(ikkuna.kirjanpito(), tallennettava, ikkuna.tiliointi().tiliointi().tyo(), tapa, laskurit,
                    ikkuna.lahde(),
                    [&](const QString& tositenumero) { return tallennetaankoSilti(ikkuna, tositenumero); });
    // The work rows were handed to the save, so the posting grid is shown again whether or not it
    // succeeded.
    ikkuna.tiliointi().nayta();
    if (!tallennettu) return false;
    ikkuna.seuraavaLaskuntunniste() = laskurit.laskuntunniste;
    ikkuna.seuraavaReskontratunniste() = laskurit.reskontratunniste;
    return true;
}

// The next invoice of a series: a new voucher number and the due date a month on; the user types
// its amount over the last one.
void seuraavaKuu(frmLisaaOstolasku& ikkuna)
{
    ikkuna.ehdotaTositenumero();
    QLineEdit* erapaiva = laatikko(ikkuna, "txtErapaiva");
    // A due date that cannot be read as a date is left as it stands.
    if (const auto paiva = vb::parseDate(erapaiva->text())) {
        const QDate p = paiva->date();
        // DateSerial accepts month 13 and carries it into the next year: 15.12.2024 becomes
        // 15.1.2025.
        erapaiva->setText(vb::dateText(QDateTime(vb::DateSerial(p.year(), p.month() + 1, p.day()), QTime())));
    }
    ui::startOver(&ikkuna);
    ikkuna.valilehdet()->setCurrentIndex(0);
    ui::focusToReplace(laatikko(ikkuna, "txtSumma"));
    ikkuna.unohdaSivujenFokus();
}

}  // namespace

void frmLisaaOstolasku::cmdTallennaPoistu_Click()
{
    // The pointer is copied because cmdPoistu_Click unloads the window, after which kehys_ may no
    // longer be read.
    const QPointer<QWidget> kehys = kehys_;
    const bool tallennettu = trapped(0, lomake, "cmdTallennaPoistu_Click", false, [&] {
        if (!tallenna(*this, Nappi::Poistu)) return false;
        cmdPoistu_Click();
        return true;
    });
    // Reached when an error came after the window had already been unloaded: the main frame is
    // shown so that the user is not left without a window.
    if (!tallennettu && !ladattu() && kehys) kehys->show();
}

void frmLisaaOstolasku::cmdTallennaJatka_Click(int indeksi)
{
    trapped(0, lomake, "cmdTallennaJatka_Click", [&] {
        const Nappi nappi = indeksi == 0 ? Nappi::Jatka : Nappi::JatkaSeuraavaKuu;
        // A refused or failed save ends here, before the boxes are cleared or moved to the next
        // month.
        if (!tallenna(*this, nappi)) return;
        if (nappi == Nappi::Jatka)
            folTyhjenna(0);
        else
            seuraavaKuu(*this);
        NaytaAvoimetLaskut();
    });
}

// ---- the checks as the boxes are left ----

namespace {

// Runs the check of a box as the focus leaves it. The window is the object's parent and deletes
// it, so the reference to the window holds as long as the filter is in use.
class Kenttatarkistukset : public QObject {
public:
    explicit Kenttatarkistukset(frmLisaaOstolasku& ikkuna) : QObject(&ikkuna), ikkuna_(ikkuna)
    {
        for (const char* nimi : {"txtLaskunPvm", "txtErapaiva", "txtKassaErapaiva", "txtViitenumero", "txtMyyjanNimi"})
            laatikko(ikkuna, nimi)->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* kohde, QEvent* tapahtuma) override
    {
        // The cast holds because the filter is installed on QLineEdits only. While the window
        // opens nothing is checked, and the event is always passed on so that the box handles its
        // own loss of focus.
        if (tapahtuma->type() == QEvent::FocusOut && !ikkuna_.ladataan()) poistuttu(*static_cast<QLineEdit*>(kohde));
        return false;
    }

private:
    void poistuttu(QLineEdit& ruutu)
    {
        const QString nimi = ruutu.objectName();
        if (nimi == u"txtMyyjanNimi") {
            varoita();
        } else if (nimi == u"txtViitenumero") {
            // Reads the flag and clears it at once, so a date question already asked causes just
            // one leaving of this box to be skipped.
            if (std::exchange(gPvmEroKysytty, false)) return;
            QString viite = ruutu.text();
            const bool hyvaksytty = ViiteTarkistus(viite, poistutaan());
            // The check may have changed the text through its argument, so it is written back even
            // when the reference was refused.
            ruutu.setText(viite);
            if (hyvaksytty) varoita();
        } else if (nimi == u"txtLaskunPvm") {
            // The warning about a similar invoice follows an accepted due date, one of the values
            // it compares; the cash discount date is only checked.
            laskunPvm(ruutu);
        } else if (tarkista(ruutu, false) && nimi == u"txtErapaiva") {
            varoita();
        }
    }

    void laskunPvm(QLineEdit& ruutu)
    {
        // A question opened by the checks can take the focus and bring a second FocusOut while the
        // first is still being handled. Such a nested call is dropped when gPvmEroKysytty is set,
        // and clears it. The order of the test leaves the flag alone outside a nested call.
        if (laskunPvmKesken_ && std::exchange(gPvmEroKysytty, false)) return;
        laskunPvmKesken_ = true;
        // The conditions run in this order and stop at the first that fails: the difference is
        // asked about only for an accepted, non-empty date, and the due date is worked out only
        // from a text that is a date.
        if (tarkista(ruutu, true) && !ruutu.text().isEmpty() && TarkistaPvmEro(ruutu.text(), QStringLiteral("lasku"))
            && vb::IsDate(ruutu.text()))
            ikkuna_.LaskeErapaiva();
        laskunPvmKesken_ = false;
    }

    // PvmTarkistus on the box; the focus comes back to a box that is refused.
    bool tarkista(QLineEdit& ruutu, bool laskunPvm)
    {
        QString pvm = ruutu.text();
        const bool hyvaksytty = PvmTarkistus(pvm, laskunPvm, teksti(ikkuna_, "txtLaskunPvm"), vb::Date(), poistutaan());
        ruutu.setText(pvm);
        // The focus is not pulled back when the user is on the way to leave or clear, or a wrong
        // date would hold them in the box.
        if (!hyvaksytty && !poistutaan()) ui::focusToReplace(&ruutu);
        return hyvaksytty;
    }

    void varoita()
    {
        // An invoice being edited is already stored and would match itself, so the warning is for
        // new ones.
        if (!gKorjaustila) VaroitaSamastaLaskusta(tunnusmerkit(ikkuna_));
    }

    frmLisaaOstolasku& ikkuna_;
    bool laskunPvmKesken_ = false;
};

}  // namespace

void frmLisaaOstolasku::kytkeTarkistukset()
{
    new Kenttatarkistukset(*this);
}
