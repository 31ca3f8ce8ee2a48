// The Ostolaskut module: the payment lists on screen and on paper, the payment date they are made
// for, and the hand-over to the payment file windows.
#include "common/euro.h"
#include "common/kenttien_paikat.h"
#include "common/paivamaarat.h"
#include "common/tulosteapu.h"
#include "common/tyotiedostot.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "ledger/ostolaskut.h"
#include "ledger/pvmero.h"
#include "platform/jet/appender.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/resettable.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"

#include <array>
#include <optional>
#include <vector>

namespace {

const char* const kModuuli = "Ostolaskut";
const QString eiMaksettavia = QStringLiteral("Ei maksettavia.");

// The open items' fields the lists read.
enum Kentta {
    Reskontratunniste,
    Tositenumero,
    MyyjanNimi,
    TavaranSelostus,
    Laskunnumero,
    Viitenumero,
    Iban,
    Bic,
    Kassapaiva,
    Kassasumma,
    Summa,
    Erapaiva,
    Avoinna,
    Maksuehdotus,
    kenttia
};
const std::array<const char*, kenttia> kenttienNimet{
    "Reskontratunniste", "Tositenumero", "Myyjän nimi", "Tavaran selostus",
    "Laskunnumero",      "Viitenumero",  "IBAN",        "BIC",
    "Kassapäivä",        "Kassasumma",   "Summa",       "Eräpäivä",
    "Avoinna",           "Maksuehdotus",
};
using Paikat = std::array<int, kenttia>;

// A marked row of the open items as the list read it: the values of the fields above.
struct Avoin {
    QVariantList arvot;

    const QVariant& arvo(Kentta kentta) const { return arvot[kentta]; }
    Maksettava maksettava() const
    {
        Maksettava rivi = Maksettava::luettu(arvo(Maksuehdotus), arvo(Avoinna), arvo(Summa), arvo(Kassasumma),
                                             arvo(Kassapaiva), arvo(Erapaiva));
        rivi.kohde = Maksunkohde::luettu(arvo(Iban), arvo(Bic), arvo(Viitenumero));
        return rivi;
    }
    Listamaarat maarat() const { return listanMaarat(maksettava(), gMaksupaiva); }
};

// The ledger through the open-items window's own connection, which has read its pages already;
// a connection of its own when no window has the company's ledger open.
jet::Database kirjanpito()
{
    if (gAvoimetRs && gAvoimetRs->isOpen()) {
        jet::Database ikkunan = jet::Database::of(*gAvoimetRs);
        if (os::isSameFile(ikkunan.path(), os::nativePath(gOstoreskontraKanta))) return ikkunan;
    }
    return ostolaskut::avaaKirjanpito();
}

// The marked open items as they are now, read from one state of the ledger: another workstation
// may have corrected an IBAN or changed a mark since the open-items window read them. Nothing
// when the ledger has no open items at all; the ledger is let go before anything is asked.
std::optional<std::vector<Avoin>> merkitytAvoimet()
{
    jet::Database kanta = kirjanpito();
    jet::Transaction luku(kanta);
    const auto avoimet = ostolaskut::avaaAvoimet(kanta);
    if (avoimet->recordCount() == 0) return std::nullopt;
    const Paikat paikat = kenttienPaikat(*avoimet, kenttienNimet);
    std::vector<Avoin> merkityt;
    // Each row's mark is looked at where it is stored: only a marked row's values are taken.
    avoimet->forEachStoredRecord(QList<int>(paikat.begin(), paikat.end()), [&](const jet::StoredRow& rivi) {
        if (!ostolaskut::onMerkitty(rivi.value(Maksuehdotus))) return;
        QVariantList arvot;
        arvot.reserve(kenttia);
        for (int kentta = 0; kentta < kenttia; ++kentta) arvot.append(rivi.value(kentta));
        merkityt.push_back({std::move(arvot)});
    });
    luku.commit();
    return merkityt;
}

jet::FieldDef teksti(const char* nimi)
{
    return {QString::fromUtf8(nimi), jet::DaoType::Text, 255};
}

jet::FieldDef luku(const char* nimi)
{
    return {QString::fromUtf8(nimi), jet::DaoType::Double, 8};
}

jet::FieldDef pvm(const char* nimi)
{
    return {QString::fromUtf8(nimi), jet::DaoType::Date, 8};
}

// Makes the list's database anew in this run's work folder with its one table and fills it, in one
// transaction, with a row per marked open item as it is now, in their order; the table opened.
// naytetyt, when given, takes the rows listed. Another workstation showing its list at the same
// moment has a file of its own.
std::shared_ptr<jet::Recordset> teeLista(const QString& tiedosto, const QString& taulu,
                                         const QList<jet::FieldDef>& kentat, NaytetytMaksut* naytetyt,
                                         const std::function<QVariantList(const Avoin&)>& rivinArvot)
{
    const std::optional<std::vector<Avoin>> merkityt = merkitytAvoimet();
    if (!merkityt) {
        ui::MsgBox(eiMaksettavia);
        return nullptr;
    }
    jet::Database kanta = uusiTyokanta(tiedosto);
    kanta.createTable(taulu, kentat);
    {
        jet::Transaction tapahtuma(kanta);
        QStringList nimet;
        for (const jet::FieldDef& kentta : kentat) nimet.append(kentta.name);
        jet::Appender lista(kanta, taulu, nimet);
        for (const Avoin& avoin : *merkityt) {
            if (naytetyt) naytetyt->insert(avoin.arvo(Reskontratunniste).toString(), avoin.maksettava());
            lista.append(rivinArvot(avoin));
        }
        tapahtuma.commit();
    }
    return kanta.openRecordset(taulu);
}

// A date of the paper list as the text it prints; Null stays Null.
QVariant pvmTekstina(const QVariant& arvo)
{
    return arvo.isNull() ? QVariant() : QVariant(tulosteapu::arvoTekstina(arvo));
}

// The screen list takes the year as typed; ddmmyy, or a year of two digits, has it checked.
bool vuosiKysyttava(Listatapa lista, const QString& vastaus, int vuosi)
{
    if (lista == Listatapa::Paperille) return vuosi < 2021 || vuosi > 2040;
    return vastaus.right(4) != QString::number(vuosi) || vuosi < 1900 || vuosi > 2900;
}

bool vuosiHyvaksytaan(int vuosi)
{
    const QString kysymys = QStringLiteral("Onko vuosiluku ") + QString::number(vuosi) + QStringLiteral(" oikein?");
    return ui::MsgBox(kysymys, ui::vbYesNo | ui::vbDefaultButton2, QStringLiteral("Tarkista vuosiluku")) == ui::vbYes;
}

// "IBAN … BIC …" of the paying account; empty when it is none of the company's accounts.
QString tilirivi()
{
    if (!maksutilinIndeksi()) return {};
    return QStringLiteral("IBAN   ") + maksutilinAsetus(QStringLiteral("txtIBAN")) + QStringLiteral("        BIC   ")
        + maksutilinAsetus(QStringLiteral("txtBIC"));
}

// The invoice number and the BIC share one place on the paper, so the one left empty gets no room;
// every other column, the amount to pay last, keeps its own width.
QString leveydet(const paperilista::Asetukset& asetukset)
{
    if (asetukset.vaaka)
        return asetukset.laskunnumero ? QStringLiteral("2;4;4.5;3.5;0;5.2;1.8;1.8;3")
                                      : QStringLiteral("2;4;4.5;0;1.8;5.2;1.8;1.8;3");
    return asetukset.laskunnumero ? QStringLiteral("1.1;2.6;3.5;2.4;0;3.3;1.3;1.3;1.8")
                                  : QStringLiteral("1.4;2.6;3.5;0;1.6;3.3;1.3;1.3;1.8");
}

// Prints the list after the paying account and offers to record it.
void tulostaPaperille()
{
    NaytetytMaksut naytetyt;
    const auto rs = RsMaksPaperille(&naytetyt);
    if (!rs) return;
    gMaksuaineisto = QStringLiteral("SEPA");
    const auto& kysyMaksutili = maksulistaIkkunat().kysyMaksutili;
    if (!kysyMaksutili || !kysyMaksutili(QStringLiteral("Maksettavat paperille"))) return;
    const paperilista::Asetukset asetukset = paperilista::asetukset();
    se_RsPaperilleVakio(*rs, QStringLiteral("Maksulista ") + vb::dateText(QDateTime(gMaksupaiva, QTime())), {},
                        tilirivi(), {}, leveydet(asetukset), {}, {}, asetukset.vaaka ? 0 : 8, {}, false,
                        asetukset.vaaka);
    TallennaListanMaksut(naytetyt);
}

}  // namespace

MaksulistaIkkunat& maksulistaIkkunat()
{
    static platform::Resettable<MaksulistaIkkunat> ikkunat;
    return *ikkunat;
}

std::optional<int> maksutilinIndeksi()
{
    for (int i = 0; i <= 9; ++i) {
        if (gPT(QStringLiteral("txtKpTili(%1)").arg(i)) == gMaksutili) return i;
    }
    return std::nullopt;
}

QString maksutilinAsetus(const QString& avain)
{
    const std::optional<int> i = maksutilinIndeksi();
    return i ? gPT(QStringLiteral("%1(%2)").arg(avain).arg(*i)) : QString();
}

void MaksuaineistoTiedostoksi(const QString& aineisto, bool tarkistaMerkinnat)
{
    if (tarkistaMerkinnat && !(SaaMaksaaYlikorkoineen() && OnkoMaksettavia())) return;
    const bool lmp = aineisto == QLatin1String("LMP");
    gMaksuaineisto = aineisto;
    const MaksulistaIkkunat& ikkunat = maksulistaIkkunat();
    if (!ikkunat.kysyMaksutili) return;
    if (!ikkunat.kysyMaksutili(lmp ? QStringLiteral("LMP-tiedoston luonti")
                                   : QStringLiteral("SEPA-tilisiirron XML-tiedoston luonti")))
        return;
    const std::function<void()>& avaa = lmp ? ikkunat.avaaLmp : ikkunat.avaaSepa;
    if (avaa) avaa();
}

bool KysyMaksupaiva(Listatapa lista)
{
    const QString otsikko =
        lista == Listatapa::Ruudulle ? QStringLiteral("Maksulista ruudulle") : QStringLiteral("Maksulista paperille");
    for (;;) {
        const QString vastaus =
            ui::InputBox(QStringLiteral("Maksupäivä"), otsikko, vb::dateText(QDateTime(vb::Date(), QTime())));
        const QString pvmTeksti = fe_PpkkvvPaivamaaraksi(vastaus);
        if (vastaus.isEmpty() || !vb::IsDate(pvmTeksti)) return false;
        const QDate paiva = vb::CDate(pvmTeksti).date();
        if (vuosiKysyttava(lista, vastaus, paiva.year()) && !vuosiHyvaksytaan(paiva.year())) continue;
        gMaksupaiva = paiva;
        if (TarkistaPvmEro(pvmTeksti, QStringLiteral("suoritus"))) return true;
    }
}

std::shared_ptr<jet::Recordset> RsMaksettavat(NaytetytMaksut* naytetyt)
{
    return trapped(1088, kModuuli, "RsMaksettavat", std::shared_ptr<jet::Recordset>(), [&] {
        const QList<jet::FieldDef> kentat{teksti("Reskontratunniste"),
                                          teksti("Tositenumero"),
                                          teksti("Myyjä"),
                                          teksti("Tavara"),
                                          teksti("Lasku nro"),
                                          teksti("Viitenumero"),
                                          teksti("IBAN"),
                                          teksti("BIC"),
                                          pvm("Kassapäivä"),
                                          luku("Kassasumma"),
                                          luku("Summa"),
                                          pvm("Eräpäivä"),
                                          luku("Avoinna"),
                                          luku("Maksetaan"),
                                          luku("Alennus"),
                                          luku("Ylikorko"),
                                          luku("Avoimeksi")};
        return teeLista(QStringLiteral("maksuli2.tmp"), QStringLiteral("Maksulista"), kentat, naytetyt,
                        [](const Avoin& a) {
                            const Listamaarat m = a.maarat();
                            return QVariantList{a.arvo(Reskontratunniste),
                                                a.arvo(Tositenumero),
                                                a.arvo(MyyjanNimi),
                                                a.arvo(TavaranSelostus),
                                                a.arvo(Laskunnumero),
                                                a.arvo(Viitenumero),
                                                a.arvo(Iban),
                                                a.arvo(Bic),
                                                a.arvo(Kassapaiva),
                                                a.arvo(Kassasumma),
                                                a.arvo(Summa),
                                                a.arvo(Erapaiva),
                                                a.arvo(Avoinna),
                                                m.maksetaan,
                                                m.alennus,
                                                m.ylikorko,
                                                m.avoimeksi};
                        });
    });
}

std::shared_ptr<jet::Recordset> RsMaksPaperille(NaytetytMaksut* naytetyt)
{
    return trapped(1089, kModuuli, "RsMaksPaperille", std::shared_ptr<jet::Recordset>(), [&] {
        const QList<jet::FieldDef> kentat{teksti("Tositenumero"), teksti("Myyjä"),    teksti("IBAN"),
                                          teksti("lasku nro"),    teksti("BIC"),      teksti("Viitenumero"),
                                          teksti("Kassapäivä"),   teksti("Eräpäivä"), luku("Maksetaan")};
        const bool laskunnumero = paperilista::asetukset().laskunnumero;
        return teeLista(QStringLiteral("makspap2.tmp"), QStringLiteral("Maksut paperille"), kentat, naytetyt,
                        [laskunnumero](const Avoin& a) {
                            return QVariantList{a.arvo(Tositenumero),
                                                a.arvo(MyyjanNimi),
                                                a.arvo(Iban),
                                                laskunnumero ? a.arvo(Laskunnumero) : QVariant(QString()),
                                                laskunnumero ? QVariant(QString()) : a.arvo(Bic),
                                                a.arvo(Viitenumero),
                                                pvmTekstina(a.arvo(Kassapaiva)),
                                                pvmTekstina(a.arvo(Erapaiva)),
                                                a.maarat().maksetaan};
                        });
    });
}

paperilista::Asetukset paperilista::asetukset()
{
    const QString polku = gYrityksenHakemisto + asetustiedosto;
    const QString vaaka = fe_LueAsetus(polku, {}, QStringLiteral("optVaaka"));
    const QString laskunnumero = fe_LueAsetus(polku, {}, QStringLiteral("chkLsno"));
    return {vaaka.isEmpty() || vaaka == QLatin1String("True") || vaaka == QLatin1String("Tosi"),
            laskunnumero != QLatin1String("0")};
}

void MaksulistaPaperille()
{
    if (!(SaaMaksaaYlikorkoineen() && OnkoMaksettavia())) return;
    if (KysyMaksupaiva(Listatapa::Paperille)) MaksettavatPaperille();
}

void TallennaListanMaksut(const NaytetytMaksut& naytetyt)
{
    if (ui::MsgBox(QStringLiteral("Tallennetaanko maksut?"), ui::vbYesNo) != ui::vbYes) return;
    TallennaMaksut(naytetyt);
    SuljeRuudulleMaksulista();
}

void MaksettavatPaperille()
{
    gPaperilistaKaynnissa = true;
    trapped(1085, kModuuli, "MaksettavatPaperille", tulostaPaperille);
    gPaperilistaKaynnissa = false;
}
