/*
 * Carries a SEPA credit transfer from the payment table to a finished file and through the steps
 * after it. KirjoitaSepaTiedosto builds the table, reserves its rows and lets SepaKirjoitus write
 * into the SepaTiedosto that SepaUlos owns. The writer reports its ending as a SepaLoppu, and only
 * Valmis leads to SepaUlos::valmis(), which places the file; otherwise the destructor drops the
 * output. The SepaTulos then goes to SepaTiedostonJalkeen with the totals, the written ledger rows
 * and the reservation, which must live until the payments have been recorded.
 */
#include "payments/sepatilisiirto.h"

#include "common/euro.h"
#include "common/iban.h"
#include "common/pankkitilit.h"
#include "common/tekstit.h"
#include "common/tyotiedostot.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "core/tiedostot.h"
#include "core/tyokansio.h"
#include "ledger/ostolaskut.h"
#include "payments/lmp.h"
#include "payments/maksulista.h"
#include "payments/maksutiedosto.h"
#include "payments/monipankkiyhteys.h"
#include "payments/sepa.h"
#include "payments/xmlvalidointi.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/os/lockedfile.h"
#include "platform/os/nameform.h"
#include "platform/resettable.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "register/koastuote.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

const QString lf = QStringLiteral("\n");
const QString jatkoTiedosto = QStringLiteral("~jatsepa.tmp");
const QString yhdistelmaTiedosto = QStringLiteral("~jatsep2.tmp");

// Removes a work file of the run; one that stays goes with the run's work folder.
void poistaTyotiedosto(const QString& nimi) noexcept
{
    // Called while a SepaUlos is being destroyed, so a failed removal must not throw out of here.
    try {
        os::removeOwnFile(ajonTyokansio(), os::NameForm().text(nimi), nimi);
    } catch (const vb::Error&) {
        // Left in the run's own folder, where nothing else reads it.
    }
}

// Where the run finds the fields it reads in a row of the payment table.
struct Sarakkeet {
    qsizetype maksupaiva, maksetaan, iban, myyja, summa, laskunnumero, tilinumero;
};

const Sarakkeet& sarakkeet()
{
    static const Sarakkeet paikat = [] {
        // The positions are looked up by column name once, at first use, so the order of the list
        // can change without changes here. A name missing from the list would give -1. The names
        // hold letters outside ASCII, hence fromUtf8.
        const QStringList nimet = maksulistanSarakkeet(Maksulistalaji::Sepa);
        const auto paikka = [&](const char* nimi) { return nimet.indexOf(QString::fromUtf8(nimi)); };
        return Sarakkeet{paikka("Maksupäivä"), paikka("Maksetaan"),    paikka("IBAN"),      paikka("Myyjä"),
                         paikka("Summa"),      paikka("Laskunnumero"), paikka("Tilinumero")};
    }();
    return paikat;
}

QByteArray tiedostonTavut(const QString& polku)
{
    QFile tiedosto;
    os::openRegularFileOrRaise(tiedosto, polku);
    return tiedosto.readAll();
}

const QString summanKeskeytys = QStringLiteral(
    "Maksettavien joukossa on lasku, josta maksettava summa on negatiivinen tai nolla. "
    "Jos kyseessä on hyvityslasku, kuittaa veloituslasku ja hyvityslasku ensin päittäin "
    "ruksaamalla vain ne ja valitsemalla Maksu|Tulosta maksulista|Ruudulle. "
    "Tee sitten SEPA-tiedosto uudelleen siten, että merkitset vain "
    "positiivisia summia.\n\nKeskeytän tämän SEPA-tiedoston tekemisen.");

// The run's output: the target written whole beside itself or, when appending, the work file
// ~jatsepa.tmp. Only valmis() puts anything in the target's place; on every other way out the
// unfinished output is dropped.
class SepaUlos {
public:
    SepaUlos(const QString& kohde, const Kohdetiedosto& katsottu)
        : kohde_(kohde),
          katsottu_(katsottu),
          jatketaan_(katsottu.tapa == MaksutiedostonKohde::Jatketaan),
          tiedosto_(jatketaan_ ? tyotiedosto(jatkoTiedosto) : kohde,
                    jatketaan_ ? SepaTiedosto::Kirjoitus::Suoraan : SepaTiedosto::Kirjoitus::Valmiina)
    {}
    ~SepaUlos()
    {
        // valmis_ stays false until the file has been placed, so an early return, a refusal by the
        // user and an exception all end here in the same way.
        if (!valmis_) hylkaa();
    }
    SepaUlos(const SepaUlos&) = delete;
    SepaUlos& operator=(const SepaUlos&) = delete;

    SepaTiedosto& tiedosto() { return tiedosto_; }

    // False when the target was taken meanwhile and the user let the file go.
    bool valmis()
    {
        if (jatketaan_) tiedosto_.valmis();
        const QString polku = os::nativePath(kohde_);
        // What is to be done with the target is decided again at this point and can differ from
        // what the constructor chose. A run begun as a new file can turn into an append, and then
        // jatka() merges it. A run begun as an append can find that it is to stand alone, and then
        // the work file's bytes are checked and written as the whole target. Only a run that was
        // new and still is can be placed by tiedosto_ itself.
        valmis_ = sijoitaMaksutiedosto(kohde_, sepaTiedostonOtsikko(), katsottu_, [&](const Kohdetiedosto& nyt) {
            if (nyt.tapa == MaksutiedostonKohde::Jatketaan) return jatka(polku);
            if (!jatketaan_) return tiedosto_.valmis(nyt.nahty);
            const QByteArray tavut = tiedostonTavut(tyotiedosto(jatkoTiedosto));
            tarkistaSepaXml(tavut);
            return os::writeWholeUnlessChanged(polku, tavut, nyt.nahty);
        });
        return valmis_;
    }

private:
    // The run merged with the target as it is now, put in its place unless another workstation
    // changed the target between the reading and the placing: then merged again with what it
    // wrote. A target gone meanwhile gets the run alone.
    bool jatka(const QString& polku)
    {
        // The merge reads the run from the work file. A run that did not begin as an append has no
        // such file yet, so its text is written there first.
        if (!jatketaan_) os::writeWholeFile(tyotiedosto(jatkoTiedosto), tiedosto_.kirjoitettu());
        for (;;) {
            // The look must come before the merge reads the target. Taken afterwards, it would
            // already include a change made in between, and the write below would replace another
            // workstation's payments without noticing. A false from that write starts a new round
            // with a fresh look; errors leave the loop as exceptions.
            const os::FileSeen nahty = os::lookAt(polku);
            QByteArray tavut = tiedostonTavut(tyotiedosto(jatkoTiedosto));
            if (nahty.exists) {
                SEPA_YhdisteleMaksutiedostot(kohde_, tyotiedosto(jatkoTiedosto), tyotiedosto(yhdistelmaTiedosto));
                tavut = tiedostonTavut(tyotiedosto(yhdistelmaTiedosto));
                tarkistaSepaXml(tavut);
            }
            if (os::writeWholeUnlessChanged(polku, tavut, nahty)) return true;
        }
    }

    void hylkaa() noexcept
    {
        // This runs from the destructor, where an exception would end the program. The file is
        // closed before the removal, since an open file can keep its work file from being deleted.
        try {
            tiedosto_.sulje();
        } catch (const std::exception&) {
            // Dropped anyway: what was written of the run is not wanted.
        }
        if (jatketaan_) poistaTyotiedosto(jatkoTiedosto);
    }

    QString kohde_;
    Kohdetiedosto katsottu_;
    // Must stay declared before tiedosto_: members are initialized in the order of declaration,
    // and the initializer of tiedosto_ reads this one.
    bool jatketaan_;
    SepaTiedosto tiedosto_;
    bool valmis_ = false;
};

// The table's row positions by payment date, the dates ascending and each date's rows in table
// order.
std::vector<std::vector<int>> maksupaivittain(const jet::StoredRows& maksut)
{
    std::vector<std::pair<QDateTime, int>> rivit;
    for (int rivi = 0; rivi < maksut.size(); ++rivi)
        rivit.emplace_back(maksut.row(rivi).value(int(sarakkeet().maksupaiva)).toDateTime(), rivi);
    // A stable sort is what keeps rows of one date in table order. If rows 0, 1 and 2 fall due on
    // the 5th, the 3rd and the 5th, the result is {1}, {0, 2}.
    std::stable_sort(rivit.begin(), rivit.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::vector<int>> erat;
    for (std::size_t i = 0; i < rivit.size(); ++i) {
        // The test for i == 0 comes first, so the first row opens a group without looking at a row
        // before it. Each group gets a row as soon as it is opened, so none is empty.
        if (i == 0 || rivit[i].first != rivit[i - 1].first) erat.emplace_back();
        erat.back().push_back(rivit[i].second);
    }
    return erat;
}

// Writes the header, the batches and the end tags of a run; the ledger rows of the table's rows,
// in table order, name the written payments.
class SepaKirjoitus {
public:
    SepaKirjoitus(SepaTiedosto& tiedosto, const SepaAjonTiedot& tiedot, const QStringList& tunnisteet)
        : tiedosto_(tiedosto), tiedot_(tiedot), tunnisteet_(tunnisteet)
    {}

    SepaTulos kirjoita(const jet::StoredRows& maksut)
    {
        SEPA_Tilisiirto_Aloita(tiedosto_, qint64(maksut.size()), tiedot_.maksajanNimi,
                               sepa_IlmanValiviivaa(tiedot_.maksajanYtunnus),
                               tiedot_.maksupaivanSumma ? QStringLiteral("true") : QStringLiteral("false"));
        // The header needs an identifier too, so a failed draw is noticed here before any batch is
        // begun.
        std::optional<SepaLoppu> kesken = tunnisteetKunnossa();
        const std::vector<std::vector<int>> erat = maksupaivittain(maksut);
        for (auto era = erat.begin(); !kesken && era != erat.end(); ++era) kesken = kirjoitaEra(maksut, *era);
        // The end tags are left out after an early end, so what has been written is not a whole
        // message. The ending returned here is what keeps the caller from placing it.
        if (kesken) {
            tulos_.loppu = *kesken;
            return tulos_;
        }
        SEPA_Tilisiirto_Lopeta(tiedosto_);
        return tulos_;
    }

private:
    // The run stops at the first identifier that could not be drawn (its failure reported).
    std::optional<SepaLoppu> tunnisteetKunnossa() const
    {
        if (tiedosto_.tunnisteetSaatu()) return std::nullopt;
        return SepaLoppu::TunnisteJaiSaamatta;
    }

    // Before a message in the middle of the run, so that other programs can draw identifiers
    // while the user reads; the user's answer.
    int kerro(const QString& viesti, int tapa = ui::vbOKOnly)
    {
        tiedosto_.tallennaTunnisteet();
        ui::restorePointer();
        return ui::MsgBox(viesti, tapa);
    }

    std::optional<SepaLoppu> kirjoitaEra(const jet::StoredRows& maksut, const std::vector<int>& rivit)
    {
        // The paying account is read and checked before the batch's opening tags are written. It
        // is also kept in the result, from which the heading of the paper list is made.
        tulos_.maksajanIBAN = fe_IlmanValilyonteja(maksutilinAsetus(QStringLiteral("txtIBAN")));
        tulos_.maksajanBIC = maksutilinAsetus(QStringLiteral("txtBIC"));
        if (!fe_TarkistaIBAN(tulos_.maksajanIBAN)) {
            kerro(QStringLiteral("Yrityksen IBAN-tilinumero ") + tulos_.maksajanIBAN
                  + QStringLiteral(" on virheellinen."));
            return SepaLoppu::MaksajanIbanVirheellinen;
        }
        // A group holds at least one row and all its rows share one date, so the first row can
        // give the date of the whole batch.
        const jet::StoredRow ensimmainen = maksut.row(rivit.front());
        SEPA_Tilisiirto_KotimaanMaksuAloitaEra(
            tiedosto_, vb::dateText(ensimmainen.value(int(sarakkeet().maksupaiva)).toDateTime()), tiedot_.maksajanNimi,
            tiedot_.palvelutunnus, tulos_.maksajanIBAN, tulos_.maksajanBIC);
        if (const std::optional<SepaLoppu> kesken = tunnisteetKunnossa()) return kesken;
        for (const int rivi : rivit) {
            // An empty optional from maksu() means go on, which covers both a written payment and
            // one that was passed over. Any value ends the run.
            if (const std::optional<SepaLoppu> kesken = maksu(maksut.row(rivi), rivi)) return kesken;
        }
        SEPA_Tilisiirto_LopetaEra(tiedosto_);
        return std::nullopt;
    }

    std::optional<SepaLoppu> maksu(const jet::StoredRow& rivi, int paikka)
    {
        const double summa = fe_NullNollaksi(rivi.value(int(sarakkeet().maksetaan)));
        // Checked before anything else about the payment. Zero counts as a reason to stop as well,
        // and the rest of the run is given up.
        if (summa <= 0) {
            kerro(summanKeskeytys);
            return SepaLoppu::NollaTaiNegatiivinen;
        }
        const QString iban = fe_IlmanValilyonteja(rivi.text(int(sarakkeet().iban)));
        if (!ibanKelpaa(iban)) {
            kerro(QStringLiteral("Ostolaskua ") + rivi.text(int(sarakkeet().myyja)) + u' '
                  + vb::Format(rivi.value(int(sarakkeet().summa))) + lf
                  + QStringLiteral("ei oteta mukaan SEPA-tiedostoon, koska") + lf + QStringLiteral("IBAN-tilinumero ")
                  + iban + QStringLiteral(" on virheellinen.") + lf);
            // Unlike the other refusals, a bad payee IBAN leaves out this payment only and the run
            // goes on. Returning before the totals keeps the invoice out of the sum, the count and
            // maksetut, so it is not passed on as paid.
            return std::nullopt;
        }
        if (const QString este = sepa_MaksunEste(rivi); !este.isEmpty()) {
            kerro(QStringLiteral("SEPA-tiedostoa ei voi muodostaa, koska") + lf + QStringLiteral("myyjän ")
                  + rivi.text(int(sarakkeet().myyja)) + QStringLiteral(" laskussa nro ")
                  + rivi.text(int(sarakkeet().laskunnumero)) + lf + este + u'.' + lf + lf
                  + QStringLiteral("Keskeytän tämän SEPA-tiedoston tekemisen."));
            return SepaLoppu::MaksuVirheellinen;
        }
        if (!tiedot_.alaHuomautaUlkomIBAN && !jatketaanTilistaHuolimatta(rivi, iban))
            return SepaLoppu::IbanKysymykseenEi;
        // The totals grow only after all the checks, so they cover just the payments that go on to
        // be written.
        tulos_.yhteissumma += summa;
        ++tulos_.lukumaara;
        // paikka is the row's place in the table, not its turn in the file. If row 2 has the
        // earliest date it is written first, yet it still takes the identifier at index 2.
        tulos_.maksetut += tunnisteet_.value(paikka);
        // Fetched at the first payment that gets this far and then kept for the run. The optional
        // tells "not fetched yet" apart from an empty text.
        if (!myyjarekisteri_) myyjarekisteri_ = Myyjakortisto();
        SEPA_Tilisiirto_Maksu(tiedosto_, rivi, *myyjarekisteri_);
        return tunnisteetKunnossa();
    }

    // An IBAN that is not the one of the domestic account beside it is written only when the user
    // goes on.
    bool jatketaanTilistaHuolimatta(const jet::StoredRow& rivi, const QString& iban)
    {
        const QString tili = rivi.text(int(sarakkeet().tilinumero));
        // An invoice without a domestic account has nothing to compare with. Otherwise both sides
        // are without blanks, so a difference in grouping alone raises no question.
        if (tili.trimmed().isEmpty() || iban == tilinIban(tili)) return true;
        return kerro(QStringLiteral("Ostolaskun ") + rivi.text(int(sarakkeet().myyja)) + QStringLiteral(" / ")
                         + rivi.text(int(sarakkeet().laskunnumero)) + QStringLiteral(" / IBAN ")
                         + rivi.text(int(sarakkeet().iban)) + QStringLiteral(" ei täsmää suomalaiseen tilinumeroon ")
                         + tili + lf + QStringLiteral("Jatketaanko silti?"),
                     ui::vbYesNo | ui::vbDefaultButton2)
            == ui::vbYes;
    }

    // An IBAN checked once for each IBAN of the run.
    bool ibanKelpaa(const QString& iban)
    {
        if (kelvollisetIbanit_.contains(iban)) return true;
        if (!fe_TarkistaIBAN(iban)) return false;
        // Only IBANs that passed are remembered; a bad one is checked again for each invoice that
        // carries it.
        kelvollisetIbanit_.insert(iban);
        return true;
    }

    // A domestic account's IBAN, worked out once for each account of the run.
    const QString& tilinIban(const QString& tili)
    {
        auto loytynyt = tilienIbanit_.constFind(tili);
        if (loytynyt == tilienIbanit_.cend())
            loytynyt = tilienIbanit_.insert(tili, fe_IlmanValilyonteja(fe_IBAN(tili, 1)));
        // The reference points into the hash and holds only until the next insertion, so use it at
        // once, as the comparison in jatketaanTilistaHuolimatta() does.
        return *loytynyt;
    }

    // These three are references, so the objects behind them must outlive the writer.
    // KirjoitaSepaTiedosto uses the writer within a single expression while all of them are alive.
    SepaTiedosto& tiedosto_;
    const SepaAjonTiedot& tiedot_;
    const QStringList& tunnisteet_;
    SepaTulos tulos_;
    std::optional<QString> myyjarekisteri_;
    QHash<QString, QString> tilienIbanit_;
    QSet<QString> kelvollisetIbanit_;
};

QString natiivi(const QString& polku)
{
    return QDir::toNativeSeparators(os::nativePath(polku));
}

void naytaTiedosto(SepaNaytto naytto, const QString& tiedosto)
{
    switch (naytto) {
    case SepaNaytto::Muistiossa: se_NaytaTiedostoOhjelmalla(tiedosto, true); break;
    case SepaNaytto::Nettiselaimessa: fe_AvaaAsiakirja(tiedosto); break;
    case SepaNaytto::EiMissaan: break;
    }
}

void tulostaMaksut(const SepaTulos& tulos)
{
    // The list is read from the table's file again, not from the result, and in date order like
    // the batches.
    jet::Database kanta = jet::Database::open(maksulistanTiedosto(Maksulistalaji::Sepa), jet::OpenMode::ReadOnly);
    const auto rs = kanta.openRecordset(QStringLiteral("SELECT * FROM Maksulista ORDER BY [Maksupäivä]"));
    PaperilleSEPAmaksut(*rs,
                        QStringLiteral("IBAN   ") + fe_ryhmittele(tulos.maksajanIBAN, 4)
                            + QStringLiteral("          BIC   ") + tulos.maksajanBIC);
}

}  // namespace

SepaTulos KirjoitaSepaTiedosto(const SepaAjonTiedot& tiedot)
{
    TaulunRivit rivit;
    if (!TeeSEPAmaksulistaTaulu(tiedot.vertailupaiva, rivit)) return {SepaLoppu::EiTaulua};
    // The rows are reserved before any writing. The callback lets the reservation build the table
    // again with just the rows that mukaan accepts, so rivit can hold fewer rows afterwards than
    // before. Every early return below drops this pointer and with it the reservation.
    std::shared_ptr<Maksuvaraus> varaus =
        varaaTaulunRivit(rivit, [&](const Rivinvalinta& mukaan, TaulunRivit& uudet) {
            return TeeSEPAmaksulistaTaulu(tiedot.vertailupaiva, uudet, mukaan);
        });
    if (!varaus) return {SepaLoppu::EiTaulua};
    // Tested after the reserving, which can change the rows, and before SepaUlos is made, so an
    // empty table never opens an output.
    if (rivit.kirjoitetut.empty()) return {SepaLoppu::EiMaksuja};
    // What the window saw before its questions is preferred to a fresh look, so that a change made
    // to the target while the user was answering can still be noticed.
    SepaUlos ulos(tiedot.tiedosto, tiedot.kohde ? *tiedot.kohde : kohdeAlussa(tiedot.tiedosto, tiedot.jatketaan));
    SepaTulos tulos = SepaKirjoitus(ulos.tiedosto(), tiedot, rivit.tunnisteet).kirjoita(rivit.kirjoitetut);
    // The order of the test matters: valmis() is reached only when the writer ended in Valmis, so
    // a stopped run never tries to take the target's place.
    if (tulos.loppu == SepaLoppu::Valmis && !ulos.valmis()) return {SepaLoppu::EiTallennettu};
    // Moved only now, when writing is over. A run that stopped in the writer also returns the rows
    // and the reservation, and the reservation is then held for as long as the caller keeps the
    // result.
    tulos.luetut = std::move(rivit.luetut);
    tulos.varaus = std::move(varaus);
    return tulos;
}

QString sepaTiedostonOtsikko()
{
    return QStringLiteral("SEPA-tilisiirron tiedoston tallentaminen");
}

void SepaTiedostonJalkeen(const SepaTulos& tulos, const QString& vertailupaiva, const QString& tiedosto,
                          const SepaLopuksi& lopuksi)
{
    ui::MsgBox(QStringLiteral("Maksettavien yhteissumma = ") + vb::Format(tulos.yhteissumma, QStringLiteral("0.00"))
               + u' ' + fe_RahayksikkoPartitiivi() + lf + QStringLiteral("Maksettavien lukumäärä = ")
               + QString::number(tulos.lukumaara) + QStringLiteral(" kpl"));
    // Only a plain pointer is passed; the reservation still belongs to tulos, which must therefore
    // outlive the call.
    kysyJaTallennaMaksut(vertailupaiva, tulos.maksetut, tulos.luetut, tulos.varaus.get());
    if (lopuksi.tarjoaPaperille
        && ui::MsgBox(QStringLiteral("Tulostanko selväkielisen listan paperille?"), ui::vbYesNo | ui::vbDefaultButton2)
            == ui::vbYes) {
        tulostaMaksut(tulos);
    }
    ui::restorePointer();
    const SepaLuovutukset& luovutukset = sepaLuovutukset();
    // The validator gets the file before it is shown, and the multi-bank program gets it last.
    // Both are given the path in native form.
    if (lopuksi.validoi) luovutukset.validoi(natiivi(tiedosto));
    naytaTiedosto(lopuksi.naytto, tiedosto);
    if (monipankki::onOlemassa()) luovutukset.monipankkiLahetys(QStringLiteral("pain"), natiivi(tiedosto));
}

void PaperilleSEPAmaksut(jet::Recordset& rs, const QString& otsikko2)
{
    trapped(9550, "frmSEPAtilisiirto", "PaperilleSEPAmaksut", [&] {
        // The three lists run in step, one entry for each of 24 places. The sixth is the invoice
        // number: heading "Lsno", width 1.5, format "v"; the eighteenth is the amount: "Maksu €",
        // 3, "0.00". A place not printed has 0 in all three, so a column is added or moved by
        // changing the same place in each list.
        se_RsPaperilleVakio(
            rs, QStringLiteral("SEPA-maksujen C2B XML-tiedosto"), otsikko2, QString(),
            QStringLiteral("Saaja;0;0;0;0;Lsno;Lspvm;0;Viite;0;IBAN;BIC;0;0;0;0;0;Maksu €;0;0;0;Maksupvm;0;0"),
            QStringLiteral("4;0;0;0;0;1.5;1.8;0;5.2;0;4.5;1.8;0;0;0;0;0;3;0;0;0;2;0;0"),
            QStringLiteral("v;0;0;0;0;v;v;0;v;0;v;v;0;0;0;0;0;0.00;0;0;0;o;0;0"), QString(), 0, QString(), false, true);
    });
}

SepaLuovutukset& sepaLuovutukset()
{
    // Made at the first call with the real programs in it. Callers get a reference to the one
    // shared object, so a function replaced through it is used by later runs too.
    static platform::Resettable<SepaLuovutukset> luovutukset(SepaLuovutukset{ValidoiXml, fe_MonipankkiLahetys});
    return *luovutukset;
}
