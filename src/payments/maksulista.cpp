/*
 * Turns the marked open items into the rows of a fresh work table, deciding for each how much is
 * paid, what becomes of the difference to the open amount and which date the payment gets.
 * teeMaksulista reads the stored records once: a marked one becomes a Rivi, is shown to the
 * caller's callbacks as a MerkittyLasku and passes through the column list of sarakkeet() into the
 * table. That single list yields the table definition, the column names and the values, so their
 * order agrees. varaaTaulunRivit follows a first build and repeats it when another run holds some
 * of the rows.
 */
#include "payments/maksulista.h"
#include "payments/maksutiedosto.h"

#include "common/kenttien_paikat.h"
#include "common/pankkitilit.h"
#include "common/tekstit.h"
#include "common/tyotiedostot.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "ledger/ostolaskut.h"
#include "platform/jet/appender.h"
#include "platform/jet/database.h"
#include "platform/jet/errors.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "platform/vb/serialday.h"
#include "platform/vb/strings.h"

#include <algorithm>
#include <array>

namespace {

// One payment split up: maksetaan is paid, and at most one of the others tells what becomes of the
// rest: taken as discount, paid over the open amount, or left open. An open 100 settled with 98 in
// cash is 98, 2, 0, 0.
struct Maksu {
    double maksetaan = 0;
    double alennus = 0;
    double ylikorko = 0;
    double avoimeksi = 0;
};

// The open items' fields the builder reads.
enum Kentta {
    // The order is that of kenttienNimet and of the fields requested in luettavatKentat, so a
    // Kentta is also the position in the row read. kenttienMaara stays last: it sizes the arrays
    // and is the position of the ledger row's id.
    MyyjanNimi,
    Osoite1,
    Osoite2,
    Maakoodi,
    MyyjanNro,
    Laskunnumero,
    LaskunPvm,
    TavaranSelostus,
    Viitenumero,
    MyyjanTili,
    Iban,
    Bic,
    Kassapaiva,
    Kassasumma,
    Summa,
    Erapaiva,
    Avoinna,
    ViestinTyyppi,
    Viesti,
    EndToEndViesti,
    Maksuehdotus,
    kenttienMaara
};

// A name missing here would still compile and leave a null pointer at the end of the array.
const std::array<const char*, kenttienMaara> kenttienNimet{
    "Myyjän nimi", "Osoite1",          "Osoite2",      "Maakoodi",    "Myyjän nro", "Laskunnumero",
    "Laskun pvm",  "Tavaran selostus", "Viitenumero",  "Myyjän tili", "IBAN",       "BIC",
    "Kassapäivä",  "Kassasumma",       "Summa",        "Eräpäivä",    "Avoinna",    "Viestin tyyppi",
    "Viesti",      "endToEndViesti",   "Maksuehdotus",
};

using Paikat = std::array<int, kenttienMaara>;

// One open-items row as the builder reads it: its stored values, and what the payment and several
// columns read of it, taken once.
struct Rivi {
    // A reference to the row lent to the callback of forEachStoredRecord, so a Rivi must not
    // outlive that call.
    const jet::StoredRow& arvot;
    QDate vertailupaiva;
    QVariant merkinta;  // Maksuehdotus
    Maksettava maksettava;  // the row as the recording after the file reads it

    QVariant arvo(Kentta kentta) const { return arvot.value(kentta); }
    double luku(Kentta kentta) const { return fe_NullNollaksi(arvo(kentta)); }
    QString teksti(Kentta kentta) const { return arvot.text(kentta); }
    // The date part of a date field, as its value gives it, read from a stored serial without
    // making a date-time of the local clock; invalid for Null.
    QDate paiva(Kentta kentta) const
    {
        // Serial days count from 30 December 1899: 45000 is 15 March 2023.
        if (arvot.holdsNumber(kentta)) return QDate(1899, 12, 30).addDays(vb::serialDay(arvot.number(kentta)));
        return arvo(kentta).toDateTime().date();
    }
    bool viimeistaan(Kentta paivaKentta) const
    {
        // The reference date itself counts and an empty date does not: with a reference date of 10
        // March, the 10th and the 15th hold, the 9th fails.
        const QDate paiva = this->paiva(paivaKentta);
        return paiva.isValid() && paiva >= vertailupaiva;
    }
    // The cash date holds only with a cash sum, in the file as in the ledger.
    bool kassapaivana() const { return kassaVoimassa(maksettava, vertailupaiva); }
};

// The fields read of every open item: the builder's, and the ledger row's id where the open items
// have it, last.
QList<int> luettavatKentat(const jet::Recordset& avoimet, const Paikat& paikat)
{
    QList<int> kentat(paikat.begin(), paikat.end());
    // Appended after the builder's fields so that their positions are the same with or without it.
    const int tunniste = avoimet.fieldIndex(QStringLiteral("Reskontratunniste"));
    if (tunniste >= 0) kentat += tunniste;
    return kentat;
}

Rivi luettuRivi(const jet::StoredRow& arvot, QVariant merkinta, const QDate& vertailupaiva)
{
    Rivi rivi{arvot, vertailupaiva, std::move(merkinta), {}};
    // The dates as luettu reads them from their values.
    rivi.maksettava = Maksettava::luettu(rivi.merkinta, rivi.arvo(Avoinna), rivi.arvo(Summa), rivi.arvo(Kassasumma),
                                         QVariant(), QVariant());
    // luettu was given empty dates above; they must be set before anything asks kassapaivana,
    // which judges by maksettava.
    rivi.maksettava.kassapaiva = rivi.paiva(Kassapaiva);
    rivi.maksettava.erapaiva = rivi.paiva(Erapaiva);
    rivi.maksettava.kohde = Maksunkohde::luettu(rivi.arvo(Iban), rivi.arvo(Bic), rivi.arvo(Viitenumero));
    return rivi;
}

MerkittyLasku merkitty(const Rivi& rivi)
{
    // A row longer than the builder's own fields carries the id as well. Otherwise the id stays
    // Null, and such a row can be paid but not reserved.
    const bool tunnisteellinen = rivi.arvot.fieldCount() > kenttienMaara;
    return {rivi.maksettava.kohde.iban, tunnisteellinen ? rivi.arvot.value(kenttienMaara) : QVariant(), rivi.maksettava,
            &rivi.arvot};
}

bool kassapaivanMukaan()
{
    return gMaksupaivaTapa == QStringLiteral("kassapäivä");
}

// Splits the payment by the mark's value m, the open amount a, the invoice sum s and the cash sum
// c. A value of 0 pays what is open; any other value is itself the sum to pay, and only its
// difference to a is sorted out here.
Maksu maksettava(const Rivi& r)
{
    const double m = ostolaskut::merkinnanArvo(r.merkinta);
    const double a = r.luku(Avoinna);
    const double s = r.luku(Summa);
    const double c = r.luku(Kassasumma);
    const bool kassapaiva = r.kassapaivana();
    if (m == 0) {
        // The discount is that of the whole invoice even when part of it has been paid: s 100, c
        // 98 and a 60 give a payment of 58 and a discount of 2. When payments go by the due date,
        // the 60 is paid in full.
        if (kassapaiva && (kassapaivanMukaan() || gMaksupaivaTapa == QStringLiteral("vertailupäivä"))) {
            return {KaksDes(c - s + a), KaksDes(s - c), 0, 0};
        }
        return {a, 0, 0, 0};
    }
    // With a 100, m 103 gives an ylikorko of 3. A negative m above a is a credit used in part: a
    // -100 and m -40 leave -60 open.
    if (m > a) return m < 0 ? Maksu{m, 0, 0, KaksDes(a - m)} : Maksu{m, 0, KaksDes(m - a), 0};
    // A shortfall that fits in the discount closes the invoice: with s 100, c 98 and a 100, m 98
    // falls short by 2, taken as discount, while m 97 falls short by 3 and leaves all 3 open.
    // Unlike the full payment above, this needs payment by the cash date; by the reference date
    // the shortfall stays open.
    if (kassapaiva && kassapaivanMukaan() && KaksDes(s - c) >= KaksDes(a - m)) return {m, KaksDes(a - m), 0, 0};
    return {m, 0, 0, KaksDes(a - m)};
}

// The field whose date the payment is made on; none for the reference date.
std::optional<Kentta> maksupaivanKentta(const Rivi& r)
{
    // When payments go by the cash date, an invoice whose cash date no longer holds falls through
    // to its due date, and one already overdue to the reference date.
    if (kassapaivanMukaan() && r.kassapaivana()) return Kassapaiva;
    if ((kassapaivanMukaan() || gMaksupaivaTapa == QStringLiteral("eräpäivä")) && r.viimeistaan(Erapaiva)) {
        return Erapaiva;
    }
    return std::nullopt;
}

// The LM02 file needs a domestic account: the typed one, else the one a Finnish IBAN holds.
QString lmpTilinumero(const Rivi& r)
{
    const QString tili = r.teksti(MyyjanTili);
    if (!vb::Trim(tili).isEmpty()) return tili;
    // mid(4) drops the country code and the two check digits: FI21 1234 5600 0007 85 leaves 1234
    // 5600 0007 85.
    return fe_selvatili(fe_IlmanValilyonteja(r.teksti(Iban).mid(4)));
}

// A column of the table: what goes into it for an open item, set in the table's last row.
using Sarakkeen = std::function<void(jet::StoredRows& taulu, int sarake, const Rivi&, const Maksu&, Maksulistalaji)>;

// vainSepa marks a column the LM02 table lacks; nimi and tyyppi go into the CREATE TABLE statement
// as they stand.
struct Sarake {
    const char* nimi;
    const char* tyyppi;
    bool vainSepa;
    Sarakkeen arvo;
};

// The field is captured by value, because the returned function lives on in the static column list
// after this call has ended.
Sarakkeen kentta(Kentta nimi)
{
    return [nimi](jet::StoredRows& taulu, int sarake, const Rivi& r, const Maksu&, Maksulistalaji) {
        taulu.copy(sarake, r.arvot, nimi);
    };
}

Sarakkeen isoin(Kentta nimi)
{
    return [nimi](jet::StoredRows& taulu, int sarake, const Rivi& r, const Maksu&, Maksulistalaji) {
        taulu.setValue(sarake, r.teksti(nimi).toUpper());
    };
}

// Takes a pointer to a member of Maksu, so one setter serves all four amounts.
Sarakkeen summa(double Maksu::*osa)
{
    return [osa](jet::StoredRows& taulu, int sarake, const Rivi&, const Maksu& m, Maksulistalaji) {
        taulu.setNumber(sarake, m.*osa);
    };
}

// Built at first use and shared by both kinds: 25 columns for SEPA, 19 for LM02. The order is also
// that of the rows handed to the callers, so moving a column here moves it for whoever reads them
// by position.
const std::array<Sarake, 25>& sarakkeet()
{
    static const std::array<Sarake, 25> s{{
        {"Myyjä", "TEXT(255)", false, kentta(MyyjanNimi)},
        {"Osoite1", "TEXT(255)", true, kentta(Osoite1)},
        {"Osoite2", "TEXT(255)", true, kentta(Osoite2)},
        {"Maakoodi", "TEXT(255)", true, kentta(Maakoodi)},
        {"Myyjän nro", "TEXT(255)", false, kentta(MyyjanNro)},
        {"Laskunnumero", "TEXT(255)", false, kentta(Laskunnumero)},
        {"Laskun pvm", "DATETIME", false, kentta(LaskunPvm)},
        {"Tavara", "TEXT(255)", false, kentta(TavaranSelostus)},
        {"Viitenumero", "TEXT(255)", false, kentta(Viitenumero)},
        {"Tilinumero", "TEXT(255)", false,
         [](jet::StoredRows& taulu, int sarake, const Rivi& r, const Maksu&, Maksulistalaji laji) {
             // The LM02 table has no IBAN column, so the account has to be worked out while the
             // IBAN is still at hand. The SEPA table takes the typed account as stored.
             if (laji == Maksulistalaji::Lmp)
                 taulu.setValue(sarake, lmpTilinumero(r));
             else
                 taulu.copy(sarake, r.arvot, MyyjanTili);
         }},
        {"IBAN", "TEXT(255)", true, isoin(Iban)},
        {"BIC", "TEXT(255)", true, isoin(Bic)},
        {"Kassapäivä", "DATETIME", false, kentta(Kassapaiva)},
        {"Kassasumma", "DOUBLE", false, kentta(Kassasumma)},
        {"Summa", "DOUBLE", false, kentta(Summa)},
        {"Eräpäivä", "DATETIME", false, kentta(Erapaiva)},
        {"Avoinna", "DOUBLE", false, kentta(Avoinna)},
        {"Maksetaan", "DOUBLE", false, summa(&Maksu::maksetaan)},
        {"Alennus", "DOUBLE", false, summa(&Maksu::alennus)},
        {"Ylikorko", "DOUBLE", false, summa(&Maksu::ylikorko)},
        {"Avoimeksi", "DOUBLE", false, summa(&Maksu::avoimeksi)},
        {"Maksupäivä", "DATETIME", false,
         [](jet::StoredRows& taulu, int sarake, const Rivi& r, const Maksu&, Maksulistalaji) {
             if (const std::optional<Kentta> paiva = maksupaivanKentta(r))
                 taulu.copy(sarake, r.arvot, *paiva);
             else
                 taulu.setNumber(sarake, vb::toDateSerial(r.vertailupaiva));
         }},
        {"Viestin tyyppi", "TEXT(255)", false, kentta(ViestinTyyppi)},
        {"Viesti", "MEMO", false, kentta(Viesti)},
        {"endToEndViesti", "TEXT(255)", true, kentta(EndToEndViesti)},
    }};
    return s;
}

// Each walk over the column list has to use this same filter, or names, definitions and values
// would slip against each other.
bool mukana(const Sarake& sarake, Maksulistalaji laji)
{
    return laji == Maksulistalaji::Sepa || !sarake.vainSepa;
}

QString maksulistanNimi(Maksulistalaji laji)
{
    return laji == Maksulistalaji::Sepa ? QStringLiteral("sepa.tmp") : QStringLiteral("lmpapudb.tmp");
}

// The table is built again for every payment list and file: a work file, not waited for to reach
// the disk.
jet::Database luoTaulu(Maksulistalaji laji)
{
    jet::Database kanta = uusiTyokanta(maksulistanNimi(laji));
    QStringList maaritykset;
    for (const Sarake& s : sarakkeet()) {
        // The brackets are needed for names with blanks, such as Laskun pvm.
        if (mukana(s, laji))
            maaritykset += QStringLiteral("[%1] %2").arg(QString::fromUtf8(s.nimi), QString::fromUtf8(s.tyyppi));
    }
    kanta.execute(QStringLiteral("CREATE TABLE Maksulista (%1)").arg(maaritykset.join(QStringLiteral(", "))));
    return kanta;
}

// The open item's row of the table, after the table's last.
void lisaaRivi(jet::StoredRows& taulu, const Rivi& r, Maksulistalaji laji)
{
    const Maksu maksu = maksettava(r);
    // The column setters write into the last row, so it has to exist before they run.
    taulu.appendRow();
    int sarake = 0;
    for (const Sarake& s : sarakkeet()) {
        // sarake advances only for columns the kind has: Myyjän nro is column 4 for SEPA and
        // column 1 for LM02.
        if (mukana(s, laji)) s.arvo(taulu, sarake++, r, maksu, laji);
    }
}

}  // namespace

QString MerkittyLasku::myyjanNimi() const
{
    // Reads through the pointer to the open item, so it is to be called while that row is still
    // being handled.
    return rivi->text(MyyjanNimi);
}

QString MerkittyLasku::laskunnumero() const
{
    return rivi->text(Laskunnumero);
}

void TaulunRivit::varaaTilaa(const jet::Recordset* avoimet)
{
    if (!avoimet) return;
    const qsizetype rivit = avoimet->recordCount();
    tunnisteet.reserve(rivit);
    luetut.reserve(rivit);
}

QStringList maksulistanSarakkeet(Maksulistalaji laji)
{
    QStringList nimet;
    for (const Sarake& s : sarakkeet()) {
        if (mukana(s, laji)) nimet += QString::fromUtf8(s.nimi);
    }
    return nimet;
}

QString maksulistanTiedosto(Maksulistalaji laji)
{
    return tyotiedosto(maksulistanNimi(laji));
}

bool teeMaksulista(const jet::Recordset* avoimet, const QString& vertailupaiva, Maksulistalaji laji,
                   const std::function<bool(const MerkittyLasku&)>& hyvaksy, const Rivinvalinta& mukaan,
                   jet::StoredRows* kirjoitetut)
{
    const QDate paiva = vb::CDate(vertailupaiva).date();
    // Made before the check for open items, so that the rows of an earlier list are gone even when
    // there is nothing to pay.
    jet::Database kanta = luoTaulu(laji);
    if (!avoimet || avoimet->recordCount() == 0) {
        ui::MsgBox(QStringLiteral("Ei maksettavia."));
        return false;
    }
    const Paikat paikat = kenttienPaikat(*avoimet, kenttienNimet);
    jet::StoredRows omat;
    jet::StoredRows& taulu = kirjoitetut ? *kirjoitetut : omat;
    // Replaces whatever the caller's rows held; the return above for no open items leaves them
    // untouched.
    taulu = jet::StoredRows(kanta.fields(QStringLiteral("Maksulista")));
    jet::Transaction tapahtuma(kanta);
    jet::Appender lisays(kanta, QStringLiteral("Maksulista"), maksulistanSarakkeet(laji));
    bool valmis = true;
    // One statement reads the fields of every open item, not page by page through a cursor; each row
    // is kept as it is stored and goes to the table so.
    avoimet->forEachStoredRecord(luettavatKentat(*avoimet, paikat), [&](const jet::StoredRow& luetut) {
        // A refusal does not break off the reading: the remaining rows still arrive and are passed
        // over here.
        if (!valmis) return;
        QVariant merkinta = luetut.value(Maksuehdotus);
        if (!ostolaskut::onMerkitty(merkinta)) return;
        const Rivi rivi = luettuRivi(luetut, std::move(merkinta), paiva);
        const MerkittyLasku lasku = merkitty(rivi);
        // Asked before hyvaksy, so a row left out is not checked and cannot end the build.
        if (mukaan && !mukaan(lasku)) return;
        valmis = hyvaksy(lasku);
        if (!valmis) return;
        lisaaRivi(taulu, rivi, laji);
        lisays.append(taulu.row(taulu.size() - 1));
    });
    // Reached after a refusal too, which keeps the rows accepted before it; an error thrown during
    // the reading skips it.
    tapahtuma.commit();
    return valmis;
}

// Expects rivit to hold the result of a first build. If that build had rows 11, 12 and 13 and
// another run holds 12, the table is built again with 11 and 13; with no such row the first table
// stands as it is.
std::shared_ptr<Maksuvaraus> varaaTaulunRivit(
    TaulunRivit& rivit, const std::function<bool(const Rivinvalinta& mukaan, TaulunRivit& rivit)>& rakenna)
{
    std::shared_ptr<Maksuvaraus> varaus;
    try {
        varaus = std::make_shared<Maksuvaraus>(rivit.tunnisteet);
    } catch (const vb::Error& virhe) {
        // This is the number Maksuvaraus raises when it cannot get the ledger's lock; other errors
        // go on to the caller.
        if (virhe.number() != jet::errFileInUse) throw;
        ui::restorePointer();
        ui::MsgBox(virhe.description(), ui::vbExclamation);
        return nullptr;
    }
    if (varaus->toisten().isEmpty()) return varaus;
    QStringList pois;
    // The first build's ids and values must not mix with those of the second.
    rivit = {};
    const bool rakennettu = rakenna(
        [&](const MerkittyLasku& lasku) {
            // The test is against the run's own reservation, not the others' rows, so an id the
            // first build did not have is left out too. A row without an id cannot be reserved and
            // stays in.
            if (lasku.reskontratunniste.isNull() || varaus->varattu(lasku.reskontratunniste.toString())) return true;
            pois += lasku.myyjanNimi() + QStringLiteral(", lasku ") + lasku.laskunnumero();
            return false;
        },
        rivit);
    kerroVaratut(pois);
    // Returning nothing destroys the reservation just made, so its rows do not stay held for a
    // file that is not written.
    if (!rakennettu || rivit.tunnisteet.isEmpty()) return nullptr;
    return varaus;
}
