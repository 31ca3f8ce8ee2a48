#include "ledger/ostolaskuntallennus.h"

#include "common/pankkitilit.h"
#include "common/tekstit.h"
#include "common/tulosteapu.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/tiedostot.h"
#include "core/tietokanta.h"
#include "ledger/ostolaskut.h"
#include "ledger/tiliointi.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/codepage.h"
#include "platform/os/files.h"
#include "platform/os/instance.h"
#include "platform/os/nameform.h"
#include "platform/os/runlock.h"
#include "platform/os/writing.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace ostolaskuntallennus {

namespace {

const char* const lomake = "frmLisaaOstolasku";

std::optional<QDate> pvm(const QString& teksti)
{
    const auto luettu = vb::parseDate(teksti);
    return luettu ? std::optional<QDate>(luettu->date()) : std::nullopt;
}

int luku(const QString& teksti)
{
    return int(vb::Val(teksti));
}

// DDMMYY and DDMMYYYY; nullopt for other lengths.
std::optional<QDate> numeroina(const QString& teksti)
{
    if (teksti.size() != 6 && teksti.size() != 8) return std::nullopt;
    return vb::DateSerial(luku(teksti.mid(4)), luku(teksti.mid(2, 2)), luku(teksti.left(2)));
}

std::optional<int> paiva(const QString& teksti)
{
    if (teksti.contains(u'.')) return std::nullopt;
    const int p = luku(teksti);
    return p >= 1 && p <= 31 ? std::optional<int>(p) : std::nullopt;
}

void ilmoita(const QString& teksti)
{
    gPvmEroKysytty = true;
    ui::MsgBox(teksti);
}

}  // namespace

// ---- date boxes ---------------------------------------------------------------------------------

std::optional<QDate> pvmLyhenteesta(const QString& teksti, bool laskunPvm, const QString& laskunPvmTeksti,
                                    const QDate& tanaan)
{
    if (const auto sellaisenaan = pvm(teksti)) return sellaisenaan;
    if (laskunPvm) {
        QString t = teksti;
        if (t.contains(u'.')) {
            t = t.trimmed();
            if (t.size() < 4 && t.endsWith(u'.')) t.chop(1);
        }
        if (const auto p = paiva(t))
            return vb::DateSerial(tanaan.year(), *p <= tanaan.day() ? tanaan.month() : tanaan.month() - 1, *p);
        return numeroina(t);
    }
    const auto lasku = pvm(laskunPvmTeksti);
    if (lasku && teksti.startsWith(u'+')) return lasku->addDays(luku(teksti.mid(1)));
    if (const auto p = paiva(teksti); p && lasku)
        return vb::DateSerial(lasku->year(), *p >= lasku->day() ? lasku->month() : lasku->month() + 1, *p);
    return numeroina(teksti);
}

bool PvmTarkistus(QString& teksti, bool laskunPvm, const QString& laskunPvmTeksti, const QDate& tanaan, bool poistutaan)
{
    return trapped(0, lomake, "PvmTarkistus", false, [&] {
        if (teksti.isEmpty()) return true;
        const std::optional<QDate> paivays = pvmLyhenteesta(teksti, laskunPvm, laskunPvmTeksti, tanaan);
        if (!paivays) {
            if (!poistutaan) ilmoita(QStringLiteral("Päivämäärä ") + teksti + QStringLiteral(" ei ole kelvollinen."));
            return false;
        }
        if (!vb::IsDate(teksti)) teksti = vb::dateText(QDateTime(*paivays, QTime()));
        if (paivays->year() >= 1900 && paivays->year() <= 2900) return true;
        gPvmEroKysytty = true;
        return ui::MsgBox(
                   QStringLiteral("Onko vuosiluku ") + QString::number(paivays->year()) + QStringLiteral(" oikein?"),
                   ui::vbYesNo | ui::vbDefaultButton2, QStringLiteral("Tarkista vuosiluku"))
            == ui::vbYes;
    });
}

// ---- reference ----------------------------------------------------------------------------------

namespace {

// An RF reference is right when rebuilding it from its body gives it back, grouped by four.
bool rfTarkisteOk(const QString& viite)
{
    const QString runko = viite.mid(4);
    const bool kelvollinen = !runko.isEmpty()
        && std::all_of(runko.begin(), runko.end(), [](QChar c) { return c.isDigit() || (c >= u'A' && c <= u'Z'); });
    return kelvollinen && rf_RFviiteFIviitteesta(runko) == fe_ryhmittele(viite, 4);
}

}  // namespace

bool ViiteTarkistus(QString& teksti, bool poistutaan)
{
    return trapped(0, lomake, "ViiteTarkistus", false, [&] {
        QString viite = teksti;
        viite.remove(u' ');
        while (viite.startsWith(u'0')) viite.remove(0, 1);
        teksti = viite;
        if (viite.startsWith(QLatin1String("RF"), Qt::CaseInsensitive)) {
            // Stored and sent as banks print it: in capitals.
            viite = viite.toUpper();
            teksti = viite;
            if (rfTarkisteOk(viite)) return true;
            ilmoita(QStringLiteral("RF-viitteen ") + teksti + QStringLiteral(" tarkistenumerot eivät täsmää."));
            return false;
        }
        if (fe_OnkoViiteOK(viite)) return true;
        if (!poistutaan)
            ilmoita(QStringLiteral("Suomalaisen viitenumeron ") + teksti
                    + QStringLiteral(" tarkistemerkki ei täsmää."));
        return false;
    });
}

// ---- duplicates and voucher numbers -------------------------------------------------------------

bool onSamaLasku(jet::Database& kanta, const Tunnusmerkit& lasku, bool tyhjaEraOnNull)
{
    QString ehto = QStringLiteral("[Myyjän nimi] = ? AND Viitenumero = ? AND Summa = ? AND ");
    QVariantList arvot{lasku.nimi, lasku.viite, fe_yleisval(lasku.summa)};
    if (tyhjaEraOnNull && lasku.erapaiva.isEmpty()) {
        ehto += QStringLiteral("Eräpäivä Is Null");
    } else {
        const auto era = vb::parseDate(lasku.erapaiva);
        if (!era) return false;
        ehto += QStringLiteral("Eräpäivä = ?");
        arvot << *era;
    }
    // One row tells; the search stops at the first.
    const auto rs = kanta.openRecordset(QStringLiteral("SELECT TOP 1 Reskontratunniste FROM Ostolaskut WHERE ") + ehto,
                                        jet::RecordsetType::Snapshot, arvot);
    return !rs->eof();
}

namespace {

const QString samaLasku =
    QStringLiteral("Huom! On jo olemassa ostolasku, jossa on samat: myyjän nimi, eräpäivä, viitenumero ja summa");

}  // namespace

void VaroitaSamastaLaskusta(const Tunnusmerkit& lasku)
{
    if (lasku.nimi.isEmpty() || lasku.erapaiva.isEmpty() || fe_yleisval(lasku.summa) == 0) return;
    trapped(0, lomake, "VaroitaSamastaLaskusta", [&] {
        jet::Database kanta = ostolaskut::avaaKirjanpito();
        if (onSamaLasku(kanta, lasku, false)) ui::MsgBox(samaLasku);
    });
}

bool EiTallennetaSamaaLaskua(const Tunnusmerkit& lasku)
{
    if (lasku.nimi.isEmpty() || fe_yleisval(lasku.summa) == 0) return false;
    return trapped(0, lomake, "EiTallennetaSamaaLaskua", false, [&] {
        jet::Database kanta = ostolaskut::avaaKirjanpito();
        return EiTallennetaSamaaLaskua(lasku, kanta);
    });
}

bool EiTallennetaSamaaLaskua(const Tunnusmerkit& lasku, jet::Database& kanta)
{
    if (lasku.nimi.isEmpty() || fe_yleisval(lasku.summa) == 0) return false;
    return trapped(0, lomake, "EiTallennetaSamaaLaskua", false, [&] {
        if (!onSamaLasku(kanta, lasku, true)) return false;
        return ui::MsgBox(samaLasku + QStringLiteral(". Tallennetaanko silti?"), ui::vbYesNo,
                          QStringLiteral("Ostolasku jo olemassa"))
            != ui::vbYes;
    });
}

namespace {

// The second line of a marker names the program that wrote it.
QString merkinKirjoittaja(const QString& polku)
{
    const QFileInfo paikka(polku);
    QFile merkki;
    if (os::openOwnFile(merkki, paikka.path(), paikka.fileName()) != os::OwnFile::Opened) return {};
    merkki.readLine(256);
    return QString::fromLatin1(merkki.readLine(256)).trimmed();
}

}  // namespace

namespace {

const os::NameForm& merkinNimi()
{
    static const os::NameForm muoto =
        os::NameForm().text(QStringLiteral("kesken_ostolaskuntallennus_")).number().text(QStringLiteral(".tmp"));
    return muoto;
}

void poistaKeskenMerkki(const QString& merkki)
{
    try {
        os::removeOwnFile(gYrityksenHakemisto, merkinNimi(), fe_TiedostonNimiOsa(merkki));
    } catch (const vb::Error&) {
        // A marker that stays only warns: the next look removes it once this run has ended.
    }
}

}  // namespace

QStringList keskenMerkit()
{
    // A save that was killed never removes its marker; no save is in progress behind it. Only the
    // exact names the saves make are markers: a user's file that resembles one stays.
    os::removeAbandonedFiles(gYrityksenHakemisto, merkinNimi(),
                             [](const QString& polku) { return os::instanceEnded(merkinKirjoittaja(polku)); });
    QStringList merkit;
    for (const QString& nimi : QDir(gYrityksenHakemisto).entryList(QDir::Files, QDir::Name))
        if (merkinNimi().matches(nimi)) merkit << nimi;
    return merkit;
}

QString kirjoitaKeskenMerkki(const QString& tositenumero)
{
    // Made only where no marker is: two saves at once each take a number of their own. A marker
    // that cannot be made only warns no one: the save goes on without it.
    const QByteArray sisalto = os::encode(tositenumero + QStringLiteral("\r\n") + os::instanceName()
                                              + QStringLiteral("\r\n"),
                                          os::CodePage::Windows1252);
    try {
        for (int n = 1;; ++n) {
            const QString polku = gYrityksenHakemisto + merkinNimi().make(QString::number(n));
            if (os::createNewFile(os::nativePath(polku), sisalto)) return polku;
        }
    } catch (const vb::Error&) {
        return {};
    }
}

namespace {

bool tarkistetaanTositenumerot()
{
    return fe_LueAsetus(gYrityksenHakemisto + tosnotarTiedosto, {}, QStringLiteral("chkTarkistetaan")) != u"0";
}

bool onTallennettuTosite(jet::Database& kanta, const QString& tositenumero)
{
    return !kanta
                .openRecordset(QStringLiteral("SELECT TOP 1 Tositenumero FROM Ostolaskut WHERE Tositenumero = ?"),
                               jet::RecordsetType::Snapshot, {tositenumero})
                ->eof();
}

}  // namespace

bool TositenumeroJoKaytossa(const QString& tositenumero)
{
    if (!tarkistetaanTositenumerot()) return false;
    return trapped(0, lomake, "TositenumeroJoKaytossa", false, [&] {
        jet::Database kanta = ostolaskut::avaaKirjanpito();
        return TositenumeroJoKaytossa(tositenumero, kanta);
    });
}

bool TositenumeroJoKaytossa(const QString& tositenumero, jet::Database& kanta)
{
    if (!tarkistetaanTositenumerot()) return false;
    return trapped(0, lomake, "TositenumeroJoKaytossa", false, [&] {
        if (onTallennettuTosite(kanta, tositenumero)) return true;
        for (const QString& merkki : keskenMerkit())
            if (fe_LueEnsimmainenRivi(gYrityksenHakemisto + merkki) == tositenumero) return true;
        return false;
    });
}

// ---- saving -------------------------------------------------------------------------------------

namespace {

// The id one above both the window's counter and the largest stored one.
QString seuraavaTunniste(const QString& laskuri, const QString& vapaa)
{
    return QString::number(std::max(vb::Val(laskuri) + 1, vb::Val(vapaa)), 'f', 0);
}

QString myyjanTili(const Lasku& lasku)
{
    const QString iban = lasku.teksti("txtIBAN");
    if (lasku.teksti("txtTili").trimmed().isEmpty() && iban.startsWith(QLatin1String("FI"), Qt::CaseInsensitive))
        return fe_selvatili(fe_IlmanValilyonteja(iban.mid(4)));
    return lasku.teksti("txtTili");
}

QVariant pvmTaiNull(const QString& teksti)
{
    const auto luettu = vb::parseDate(teksti);
    return luettu ? QVariant(*luettu) : QVariant();
}

// The stored row an edit was opened from: its state, and the user's own note, which the rewrite
// keeps.
struct Lahderivi {
    QString tila;
    QVariant muistio;
};

std::optional<Lahderivi> lahderivi(jet::Database& kanta, const QString& reskontratunniste)
{
    const auto rs =
        kanta.openRecordset(QStringLiteral("SELECT Tila, muistio FROM Ostolaskut WHERE Reskontratunniste = ?"),
                            jet::RecordsetType::Snapshot, {reskontratunniste});
    if (rs->eof()) return std::nullopt;
    return Lahderivi{rs->value(0).toString(), rs->value(1)};
}

// Whether the invoice is there with its posting rows as the window read them, and for a rewrite
// of the invoice its ledger row too, field by field.
bool lahdeEnnallaan(jet::Database& kanta, const ostolaskunsyotto::Korjattava& luettu, Tallennuslaji tapa)
{
    const auto nyt = ostolaskunsyotto::haeKorjattava(kanta, luettu.reskontratunniste);
    if (!nyt || nyt->tiliointirivit != luettu.tiliointirivit) return false;
    return tapa == Tallennuslaji::VainTiliointi || nyt->rivi == luettu.rivi;
}

const QString muuttunut = QStringLiteral(
    "Ostolaskua on muutettu tällä välin: se on maksettu, korjattu tai poistettu toisessa ikkunassa tai toisella "
    "työasemalla. Korjauksia ei tallennettu.");

void kirjoitaLasku(jet::Database& kanta, const Lasku& lasku, const QString& tositenumero, const Tunnisteet& tunnisteet,
                  const QVariant& muistio)
{
    const auto rs = kanta.openForAdding(QStringLiteral("Ostolaskut"));
    rs->addNew();
    const auto aseta = [&](const char* kentta, const QVariant& arvo) { rs->setValue(QString::fromUtf8(kentta), arvo); };
    aseta("Reskontratunniste", tunnisteet.reskontratunniste);
    aseta("Laskuntunniste", tunnisteet.laskuntunniste);
    aseta("Tila", ostolaskut::tilaAvoin);
    const std::pair<const char*, const char*> tekstit[] = {{"Myyjän nimi", "txtMyyjanNimi"},
                                                           {"Myyjän nro", "txtMyyjanNumero"},
                                                           {"Myyjän pankki", "txtPankki"},
                                                           {"Tavaran selostus", "txtSelostus"},
                                                           {"Laskunnumero", "txtLaskunNumero"},
                                                           {"Viitenumero", "txtViitenumero"},
                                                           {"Laskun valuutta", "txtValuutta"},
                                                           {"Viesti", "txtViesti"},
                                                           {"IBAN", "txtIBAN"},
                                                           {"BIC", "txtBIC"},
                                                           {"Osoite1", "txtOsoite1"},
                                                           {"Osoite2", "txtOsoite2"},
                                                           {"Maakoodi", "txtMaakoodi"},
                                                           {"endToEndViesti", "txtEndToEndViesti"}};
    for (const auto& [kentta, laatikko] : tekstit) aseta(kentta, lasku.teksti(laatikko));
    aseta("Tositenumero", tositenumero);
    aseta("Myyjän tili", myyjanTili(lasku));
    aseta("Laskun pvm", pvmTaiNull(lasku.teksti("txtLaskunPvm")));
    aseta("Eräpäivä", pvmTaiNull(lasku.teksti("txtErapaiva")));
    aseta("Kassapäivä", pvmTaiNull(lasku.teksti("txtKassaErapaiva")));
    const double valuuttaa = fe_yleisval(lasku.teksti("txtSummaValuutassa"));
    aseta("Laskun summa valuutassa", valuuttaa);
    aseta("Avoinna valuuttaa", valuuttaa);
    const double summa = fe_yleisval(lasku.teksti("txtSumma"));
    aseta("Summa", summa);
    aseta("Avoinna", summa);
    if (const double kassa = fe_yleisval(lasku.teksti("txtKassaSumma")); kassa != 0) aseta("Kassasumma", kassa);
    aseta("Viestin tyyppi", lasku.viestinTyyppi);
    aseta("muistio", muistio);
    rs->update();
}

bool tyhjaRivi(const Tiliointityo& rivit, int rivi)
{
    for (int sarake = 0; sarake < tiliointi::Summa; ++sarake)
        if (!tulosteapu::arvoTekstina(rivit.arvo(rivi, sarake)).trimmed().isEmpty()) return false;
    return fe_NullNollaksi(rivit.arvo(rivi, tiliointi::Summa)) == 0;
}

void kirjoitaRivit(jet::Database& kanta, const Tiliointityo& rivit, const QString& laskuntunniste)
{
    const auto rs = kanta.openForAdding(QStringLiteral("Tiliöintirivit"));
    for (int rivi = 0; rivi < rivit.maara(); ++rivi) {
        if (tyhjaRivi(rivit, rivi)) continue;
        rs->addNew();
        rs->setValue(QStringLiteral("Laskuntunniste"), laskuntunniste);
        for (int sarake = 0; sarake < tiliointi::sarakkeita; ++sarake)
            rs->setValue(tiliointi::kentat()[sarake], rivit.arvo(rivi, sarake));
        rs->update();
    }
}

}  // namespace

bool kysyKaytossaOlevasta(const QString& tositenumero)
{
    return ui::MsgBox(QStringLiteral("Tositenumero ") + tositenumero
                          + QStringLiteral(" on jo käytössä.\nTallennetaanko silti?"),
                      ui::vbYesNo | ui::vbDefaultButton2)
        == ui::vbYes;
}

namespace {

// The voucher number settled under the ledger's write lock, where no other workstation stores one
// before this save commits. The program's own proposal that another workstation took meanwhile
// (the counter, read again here, has reached it) gives way to the next number, so the program
// never gives a number twice; a number the user typed is the user's. Only where numbers are
// checked is a stored number in use, and one stored meanwhile is put to the user: true then. When
// no next number can be given, the failure is raised and the save stops; it is told once the save
// has let the ledger go.
bool tositeKysyttava(jet::Database& kanta, const Lasku& lasku, QString& tositenumero, bool vapaana)
{
    if (tositenumero == lasku.ehdotettuTosite) {
        const QString seuraava = VapaaTositenumero(kanta);
        if (vb::Val(seuraava) > vb::Val(tositenumero)) {
            tositenumero = seuraava;
            vapaana = true;
        }
    }
    return vapaana && tarkistetaanTositenumerot() && onTallennettuTosite(kanta, tositenumero);
}

// The number is checked again under the ledger's write lock, where no other workstation can store
// it before this save commits: the check before the save and the markers only warn early.
bool tallennaKerran(jet::Database& kanta, const Lasku& lasku, QString& tositenumero, bool vapaana, bool& kysyttava,
                    Tiliointityo& rivit, Tallennuslaji tapa, Tunnisteet& laskurit,
                    const ostolaskunsyotto::Korjattava& lahde)
{
    QString merkki;
    bool lahdeMuuttunut = false;
    // A failure is told once the save has let go of the ledger and of its number.
    LaterReport kerrottava;
    const bool onnistui = kerrottava.trapped(0, lomake, "folTallenna", false, [&] {
        merkki = kirjoitaKeskenMerkki(tositenumero);
        kvo_kaannaDKjosNeg(rivit);
        jet::Transaction kaikkiTaiEiMitaan(kanta, jet::Transaction::Mode::Immediate);
        Tunnisteet tunnisteet{lahde.laskuntunniste, lahde.reskontratunniste};
        QVariant huomio;
        if (tapa == Tallennuslaji::Uusi) {
            kysyttava = tositeKysyttava(kanta, lasku, tositenumero, vapaana);
            if (kysyttava) return false;
            tunnisteet = {seuraavaTunniste(laskurit.laskuntunniste, VapaaLaskuntunniste(kanta)),
                          seuraavaTunniste(laskurit.reskontratunniste, VapaaReskontratunniste(kanta))};
        } else {
            // The rewrite replaces the invoice's rows: a payment recorded, a correction saved or
            // anything else changed since the window read them (here or on another workstation)
            // would be lost.
            const std::optional<Lahderivi> rivi = lahderivi(kanta, lahde.reskontratunniste);
            lahdeMuuttunut = !lahdeEnnallaan(kanta, lahde, tapa)
                || (tapa == Tallennuslaji::Korjaus && rivi->tila != ostolaskut::tilaAvoin);
            if (lahdeMuuttunut) return false;
            huomio = rivi->muistio;
            if (tapa == Tallennuslaji::Korjaus)
                kanta.execute(QStringLiteral("DELETE * FROM Ostolaskut WHERE Laskuntunniste = ?"),
                              {lahde.laskuntunniste});
            kanta.execute(QStringLiteral("DELETE * FROM [Tiliöintirivit] WHERE Laskuntunniste = ?"),
                          {lahde.laskuntunniste});
        }
        if (tapa != Tallennuslaji::VainTiliointi) kirjoitaLasku(kanta, lasku, tositenumero, tunnisteet, huomio);
        kirjoitaRivit(kanta, rivit, tunnisteet.laskuntunniste);
        if (tapa == Tallennuslaji::Uusi) kirjaaTositelaskuri(tositelaskuri, tositenumero);
        kaikkiTaiEiMitaan.commit();
        if (tapa == Tallennuslaji::Uusi) laskurit = tunnisteet;
        return true;
    });
    if (!merkki.isEmpty()) poistaKeskenMerkki(merkki);
    kerrottava.report();
    if (lahdeMuuttunut) ui::MsgBox(muuttunut);
    return onnistui;
}

// The user may have written the proposed number on the paper invoice already.
void kerroVaihdetustaTositteesta(const QString& ehdotettu, const QString& tallennettu)
{
    if (tallennettu == ehdotettu || ehdotettu.isEmpty()) return;
    ui::MsgBox(QStringLiteral("Tositenumero ") + ehdotettu + QStringLiteral(" oli jo käytössä. Lasku tallennettiin tositenumerolla ")
               + tallennettu + QStringLiteral("."));
}

}  // namespace

bool folTallenna(jet::Database& kanta, const Lasku& lasku, Tiliointityo& rivit, Tallennuslaji tapa,
                 Tunnisteet& laskurit, const ostolaskunsyotto::Korjattava& lahde,
                 const std::function<bool(const QString&)>& tallennetaankoSilti)
{
    QString tositenumero = lasku.teksti("txtTositenumero");
    bool vapaana = lasku.tositeVapaana;
    for (;;) {
        bool kysyttava = false;
        const bool onnistui = tallennaKerran(kanta, lasku, tositenumero, vapaana, kysyttava, rivit, tapa, laskurit, lahde);
        if (onnistui) kerroVaihdetustaTositteesta(lasku.teksti("txtTositenumero"), tositenumero);
        if (!kysyttava) return onnistui;
        if (!tallennetaankoSilti(tositenumero)) return false;
        vapaana = false;
    }
}

void kvo_kaannaDKjosNeg(Tiliointityo& rivit)
{
    for (int rivi = 0; rivi < rivit.maara(); ++rivi) {
        const double summa = fe_NullNollaksi(rivit.arvo(rivi, tiliointi::Summa));
        if (summa >= 0) continue;
        const QVariant debet = rivit.arvo(rivi, tiliointi::Debet);
        rivit.aseta(rivi, tiliointi::Debet, rivit.arvo(rivi, tiliointi::Kredit));
        rivit.aseta(rivi, tiliointi::Kredit, debet);
        rivit.aseta(rivi, tiliointi::Summa, -summa);
    }
}

}  // namespace ostolaskuntallennus
