// The Ostolaskut module: recording the marked open items as paid.
#include "ledger/ostolaskut.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/numerot.h"
#include "core/tietokanta.h"
#include "platform/jet/database.h"
#include "platform/jet/errors.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/resettable.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"

#include <QSet>

#include <cmath>
#include <optional>
#include <vector>

namespace {

std::function<void()>& ennenMaksunTallennusta()
{
    static platform::Resettable<std::function<void()>> vaihe;
    return *vaihe;
}

const QString vertailupaiva = QStringLiteral("vertailupäivä");
const QString kassapaivaTapa = QStringLiteral("kassapäivä");

struct Ehdot {
    bool alennus = false;  // a typed amount may take the cash discount
    bool kokoAlennus = false;  // "x" takes the cash discount
};

Ehdot alennusehdot(const Maksettava& rivi, double m, Tallennustapa tapa, const QDate& paiva,
                   const QString& maksupaivaTapa)
{
    if (!kassaVoimassa(rivi, paiva)) return {};
    const double kassasumma = rivi.kassasumma.toDouble();
    if (tapa == Tallennustapa::Maksupaivana) return {m >= kassasumma, std::nearbyint(rivi.avoinna) != 0};
    return {m >= kassasumma && maksupaivaTapa == kassapaivaTapa,
            maksupaivaTapa == kassapaivaTapa || maksupaivaTapa == vertailupaiva};
}

QDate maksupaiva(const Maksettava& rivi, bool alennusEhto, bool kokoAlennus, Tallennustapa tapa, const QDate& paiva,
                 const QString& maksupaivaTapa)
{
    if (tapa == Tallennustapa::Maksupaivana) return paiva;
    if ((alennusEhto || kokoAlennus) && maksupaivaTapa == kassapaivaTapa) return rivi.kassapaiva;
    if (kokoAlennus && maksupaivaTapa == vertailupaiva) return paiva;
    if (rivi.erapaiva.isValid() && rivi.erapaiva > paiva && maksupaivaTapa != vertailupaiva) return rivi.erapaiva;
    return paiva;
}

QString uusiTila(double jaljella, double maksu)
{
    if (jaljella == 0) return ostolaskut::tilaMaksettu;
    if (jaljella > 0) return ostolaskut::tilaOsittainMaksettu;
    return maksu >= 0 ? ostolaskut::tilaMaksettu : ostolaskut::tilaOsittainMaksettu;
}

}  // namespace

bool kassaVoimassa(const Maksettava& rivi, const QDate& paiva)
{
    return rivi.kassapaiva.isValid() && rivi.kassapaiva >= paiva && !rivi.kassasumma.isNull();
}

Suoritus laskeSuoritus(const Maksettava& rivi, Tallennustapa tapa, const QDate& paiva, const QString& maksupaivaTapa)
{
    const double m = ostolaskut::merkinnanArvo(rivi.merkinta);
    const double a = rivi.avoinna;
    const double S = rivi.summa;
    const double C = rivi.kassasumma.toDouble();
    const Ehdot ehdot = alennusehdot(rivi, m, tapa, paiva, maksupaivaTapa);
    Suoritus s;
    if (m != 0 && m > a) {
        s.maksu = m < 0 ? m : a;
        s.ylikorko = m < 0 ? 0 : KaksDes(m - a);
        s.avoinna = m < 0 ? KaksDes(a - m) : 0;
    } else if (m != 0) {
        s.maksu = m;
        if (ehdot.alennus && KaksDes(S - C) >= KaksDes(a - m))
            s.alennus = KaksDes(a - m);
        else
            s.avoinna = KaksDes(a - m);
    } else if (ehdot.kokoAlennus) {
        s.maksu = KaksDes(C - S + a);
        s.alennus = KaksDes(S - C);
    } else {
        s.maksu = a;
    }
    const double jaljella =
        m > s.maksu && m != 0 ? KaksDes(a - m - s.alennus + s.ylikorko) : KaksDes(a - s.maksu - s.alennus + s.ylikorko);
    s.tila = uusiTila(jaljella, s.maksu);
    s.paiva = maksupaiva(rivi, m != 0 && ehdot.alennus, m == 0 && ehdot.kokoAlennus, tapa, paiva, maksupaivaTapa);
    return s;
}

Listamaarat listanMaarat(const Maksettava& rivi, const QDate& maksupaiva)
{
    const double m = ostolaskut::merkinnanArvo(rivi.merkinta);
    const double a = rivi.avoinna;
    const double S = rivi.summa;
    const double C = rivi.kassasumma.toDouble();
    const bool kassapaiva = kassaVoimassa(rivi, maksupaiva);
    if (m == 0) {
        if (kassapaiva && a > 0) return {KaksDes(C - S + a), KaksDes(S - C), 0, 0};
        return {a, 0, 0, 0};
    }
    if (m > a) return m < 0 ? Listamaarat{m, 0, 0, KaksDes(a - m)} : Listamaarat{m, 0, KaksDes(m - a), 0};
    if (kassapaiva && KaksDes(S - C) >= KaksDes(a - m)) return {m, KaksDes(a - m), 0, 0};
    return {m, 0, 0, KaksDes(a - m)};
}

Maksettava Maksettava::luettu(const QVariant& maksuehdotus, const QVariant& avoinna, const QVariant& summa,
                              const QVariant& kassasumma, const QVariant& kassapaiva, const QVariant& erapaiva)
{
    return {maksuehdotus,        fe_NullNollaksi(avoinna),       fe_NullNollaksi(summa),
            kassasumma,          kassapaiva.toDateTime().date(), erapaiva.toDateTime().date()};
}

Maksunkohde Maksunkohde::luettu(const QVariant& iban, const QVariant& bic, const QVariant& viitenumero)
{
    return {iban.toString(), bic.toString(), viitenumero.toString()};
}

namespace {

Maksettava maksettava(const jet::Recordset& rs)
{
    auto arvo = [&](const char* kentta) { return rs.value(QString::fromUtf8(kentta)); };
    Maksettava rivi = Maksettava::luettu(arvo("Maksuehdotus"), arvo("Avoinna"), arvo("Summa"), arvo("Kassasumma"),
                                         arvo("Kassapäivä"), arvo("Eräpäivä"));
    rivi.kohde = Maksunkohde::luettu(arvo("IBAN"), arvo("BIC"), arvo("Viitenumero"));
    return rivi;
}

// The free ledger-entry ids a run gives to the part-paid rows. The largest one is read from the
// whole table once; while no other connection writes to the ledger, the next one is the one after
// the last given, as the run's own rows take either an id given here or a copy of a stored one.
class VapaatReskontratunnisteet {
public:
    QString seuraava(jet::Database& kanta)
    {
        const qint64 muiden = kanta.othersWriteStamp();
        if (viimeisin_.isEmpty() || muiden != muiden_)
            viimeisin_ = VapaaReskontratunniste(kanta);
        else
            viimeisin_ = vb::invariantNumberText(vb::Val(viimeisin_) + 1);
        muiden_ = muiden;
        return viimeisin_;
    }

private:
    QString viimeisin_;
    qint64 muiden_ = 0;
};

struct Ajo {
    Tallennustapa tapa;
    QDate paiva;
    QString maksupaivaTapa;
    bool tositteeton = false;  // no payment vouchers
    bool juoksevasti = false;  // a voucher of its own for each payment
    std::optional<QString> maksuera;  // taken with the run's first payment
    std::optional<QString> tosite;  // the voucher the run's last payment took
    VapaatReskontratunnisteet reskontratunnisteet{};
};

// The row's state "2" is kept as a history row: a copy of every field, by position, in state "4".
QString tallennaHistoria(jet::Database& kanta, const jet::Recordset& rivi)
{
    const auto taulu = kanta.openForAdding(ostolaskut::taulu);
    taulu->addNew();
    for (int i = 0; i < rivi.fieldCount(); ++i) taulu->setValue(i, rivi.value(i));
    taulu->setValue(QStringLiteral("Tila"), ostolaskut::tilaHistoria);
    taulu->update();
    return vb::Str(vb::Val(rivi.value(QStringLiteral("Monesko suoritus")).toString()) + 1).trimmed();
}

// The run's batch number, taken with its first payment under the write lock: the batch of a run
// of another workstation that recorded first is in the ledger by then.
QString maksuera(jet::Database& kanta, Ajo& ajo)
{
    if (!ajo.maksuera) ajo.maksuera = VapaaMaksueranumero(kanta);
    return *ajo.maksuera;
}

// The payment's voucher, taken under the write lock: the next free one for each payment numbered
// one by one, else the run's first. It is written to suortosn.oma before the commit, so that
// another workstation's next voucher comes after it; without vouchers the file is emptied. A counter
// that cannot be written gives the payment up: the next run would take its voucher again.
QString tosite(jet::Database& kanta, Ajo& ajo)
{
    if (ajo.tosite && !ajo.juoksevasti) return *ajo.tosite;
    ajo.tosite = ajo.tositteeton ? QString() : VapaaSuorTosno(kanta);
    kirjaaTositelaskuri(suorituksenTositelaskuri, *ajo.tosite);
    return *ajo.tosite;
}

// Whether a row stands as the run took it. An edit clears the mark, so the mark alone tells most
// changes; the amounts and dates tell an edited row marked again, and where the payment goes tells
// an account or reference corrected without touching the mark.
bool ennallaan(const Maksettava& silloin, const Maksettava& nyt)
{
    auto kassasumma = [](const QVariant& v) { return v.isNull() ? std::optional<double>() : v.toDouble(); };
    return silloin.merkinta.toString() == nyt.merkinta.toString() && silloin.avoinna == nyt.avoinna
        && silloin.summa == nyt.summa && kassasumma(silloin.kassasumma) == kassasumma(nyt.kassasumma)
        && silloin.kassapaiva == nyt.kassapaiva && silloin.erapaiva == nyt.erapaiva && silloin.kohde == nyt.kohde;
}

enum class Tulos { Tallennettu, Muuttunut, Ohitettu, Poistettu };

// One invoice's payment, written all or nothing under the ledger's write lock, and only while the
// row stands as the run took it: another workstation may have recorded or changed it since the
// walk read it. The edit reads the row anew under the lock, and the payment is computed from that.
// Without a list, a row whose mark is gone was recorded or unmarked elsewhere and is passed over.
Tulos tallennaRivi(jet::Database& kanta, jet::Recordset& rs, Ajo& ajo, const Maksettava& silloin, bool listalta)
{
    jet::Transaction tapahtuma(kanta, jet::Transaction::Mode::Immediate);
    rs.edit();
    const Maksettava nyt = maksettava(rs);
    if (!ennallaan(silloin, nyt)) {
        rs.cancelUpdate();
        return listalta || ostolaskut::onMerkitty(nyt.merkinta) ? Tulos::Muuttunut : Tulos::Ohitettu;
    }
    const Suoritus s = laskeSuoritus(nyt, ajo.tapa, ajo.paiva, ajo.maksupaivaTapa);
    const bool osittain = rs.value(QStringLiteral("Tila")).toString() == ostolaskut::tilaOsittainMaksettu;
    const QString monesko = osittain ? tallennaHistoria(kanta, rs) : QStringLiteral("1");
    if (osittain) rs.setValue(QStringLiteral("Reskontratunniste"), ajo.reskontratunnisteet.seuraava(kanta));
    rs.setValue(QStringLiteral("Monesko suoritus"), monesko);
    rs.setValue(QStringLiteral("Suorituspäivä"), QDateTime(s.paiva, QTime()));
    rs.setValue(QStringLiteral("Suoritus"), s.maksu);
    rs.setValue(QStringLiteral("Maksutili"), gMaksutili);
    rs.setValue(QStringLiteral("Maksueränumero"), maksuera(kanta, ajo));
    rs.setValue(QStringLiteral("Suorituksen tositenumero"), tosite(kanta, ajo));
    rs.setValue(QStringLiteral("Maksuehdotus"), QVariant());
    rs.setValue(QStringLiteral("Tila"), s.tila);
    rs.setValue(QStringLiteral("Avoinna"), s.avoinna);
    rs.setValue(QStringLiteral("Alennus"), s.alennus);
    rs.setValue(QStringLiteral("Ylikorko"), s.ylikorko);
    rs.update();
    tapahtuma.commit();
    return Tulos::Tallennettu;
}

bool onTosi(const char* avain)
{
    return gPT(QString::fromUtf8(avain)).compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

// The places of the fields that name a payment to the user, in the order maksunNimi takes them.
QList<int> nimenKentat(const jet::Recordset& rs)
{
    QList<int> paikat;
    for (const char* kentta : {"Tositenumero", "Myyjän nimi", "Laskunnumero"})
        paikat += rs.fieldIndex(QString::fromUtf8(kentta));
    return paikat;
}

// "tosite 5, Alfa Oy, lasku A-100" from the values of nimenKentat, leaving out what the row lacks.
QString maksunNimi(const QVariantList& arvot)
{
    const QString alut[] = {QStringLiteral("tosite "), QString(), QStringLiteral("lasku ")};
    QStringList osat;
    for (int i = 0; i < arvot.size(); ++i) {
        const QString arvo = arvot[i].toString().trimmed();
        if (!arvo.isEmpty()) osat += alut[i] + arvo;
    }
    return osat.join(QStringLiteral(", "));
}

// The name of the recordset's current row.
QString maksunNimi(const jet::Recordset& rs)
{
    QVariantList arvot;
    for (const int kentta : nimenKentat(rs)) arvot += rs.value(kentta);
    return maksunNimi(arvot);
}

// An open item as the run found it at its start: which row it is, whether it was marked and how
// the user knows it, so that a row another workstation deletes meanwhile can still be named.
struct Avoin {
    QString tunniste;  // Reskontratunniste
    bool merkitty = false;
    QString nimi;
};

struct Avoimet {
    std::shared_ptr<jet::Recordset> rs;
    std::vector<Avoin> rivit;  // in the recordset's order
};

// The open items and what names them, read from one state of the ledger.
Avoimet avoimet(jet::Database& kanta)
{
    jet::Transaction luku(kanta);
    Avoimet a{ostolaskut::avaaAvoimet(kanta), {}};
    const QList<int> kentat = QList<int>{a.rs->fieldIndex(QStringLiteral("Reskontratunniste")),
                                         a.rs->fieldIndex(QStringLiteral("Maksuehdotus"))}
        + nimenKentat(*a.rs);
    a.rivit.reserve(std::size_t(a.rs->recordCount()));
    a.rs->forEachRecord(kentat, [&](const QVariantList& arvot) {
        a.rivit.push_back({arvot[0].toString(), ostolaskut::onMerkitty(arvot[1]), maksunNimi(arvot.mid(2))});
    });
    luku.commit();
    return a;
}

// The row as the run takes it to record: without a list, a row marked when the walk reads it, as
// read; with one, a row the list holds, as the list read it.
std::optional<Maksettava> tallennettava(const jet::Recordset& rs, const Avoin& avoin,
                                        const std::optional<NaytetytMaksut>& naytetyt)
{
    if (!naytetyt) {
        // Most open items are not marked: their other fields are not needed.
        if (!ostolaskut::onMerkitty(rs.value(QStringLiteral("Maksuehdotus")))) return std::nullopt;
        return maksettava(rs);
    }
    const auto silloin = naytetyt->constFind(avoin.tunniste);
    if (silloin == naytetyt->cend()) return std::nullopt;
    return *silloin;
}

// One open item of the walk. A row another workstation has deleted since the run began is
// passed over: the engine finds it gone when the walk reads it, or when the edit reads it anew
// under the write lock, before anything of its payment is written.
Tulos kasitteleRivi(jet::Database& kanta, jet::Recordset& rs, Ajo& ajo, const Avoin& avoin,
                    const std::optional<NaytetytMaksut>& naytetyt)
{
    try {
        const std::optional<Maksettava> silloin = tallennettava(rs, avoin, naytetyt);
        if (!silloin) return Tulos::Ohitettu;
        core::run(ennenMaksunTallennusta());
        return tallennaRivi(kanta, rs, ajo, *silloin, naytetyt.has_value());
    } catch (const vb::Error& virhe) {
        if (virhe.number() != jet::errRecordDeleted) throw;
        return Tulos::Poistettu;
    }
}

// Whether the user is to be told of the row: changed since it was read, or deleted when the run
// was to record it.
bool kerrottava(Tulos tulos, const Avoin& avoin, const std::optional<NaytetytMaksut>& naytetyt)
{
    if (tulos == Tulos::Muuttunut) return true;
    if (tulos != Tulos::Poistettu) return false;
    return naytetyt ? naytetyt->contains(avoin.tunniste) : avoin.merkitty;
}

// The rows the list or the file holds that the walk over the open items never met: paid, or
// deleted, meanwhile. A file pays them all the same, so they are named with the changed ones.
QStringList poistuneet(jet::Database& kanta, const NaytetytMaksut& naytetyt, const QSet<QString>& tavatut)
{
    QStringList tunnisteet;
    for (auto i = naytetyt.cbegin(); i != naytetyt.cend(); ++i) {
        if (!tavatut.contains(i.key())) tunnisteet += i.key();
    }
    tunnisteet.sort();
    QStringList nimet;
    for (const QString& tunniste : tunnisteet) {
        const auto rs = kanta.openRecordset(QStringLiteral("SELECT * FROM Ostolaskut WHERE Reskontratunniste = ?"),
                                            jet::RecordsetType::Snapshot, {tunniste});
        nimet += rs->recordCount() > 0 ? maksunNimi(*rs) : QStringLiteral("reskontratunniste ") + tunniste;
    }
    return nimet;
}

void kerroMuuttuneet(const QStringList& muuttuneet)
{
    if (muuttuneet.isEmpty()) return;
    const QString lf = QStringLiteral("\n");
    ui::MsgBox(QStringLiteral("Näiden laskujen maksuja ei tallennettu, koska laskuja on muutettu tällä välin toisessa "
                              "ikkunassa tai toisella työasemalla:")
                   + lf + lf + muuttuneet.join(lf) + lf + lf
                   + QStringLiteral("Tarkista laskut ja tallenna niiden maksut tarvittaessa käsin."),
               ui::vbExclamation);
}

// The walk over the marked open items, after the paying account: each row recorded on its own.
void tallennaMerkityt(Ajo ajo, const std::function<bool()>& ennenRiveja, const std::optional<NaytetytMaksut>& naytetyt)
{
    if (!ennenRiveja()) return;
    ajo.tositteeton = onTosi("optSuorTosnoEi");
    ajo.juoksevasti = onTosi("optSuorTosnoJuoksevasti")
        && (ajo.tapa == Tallennustapa::Maksutiedostosta || gMaksutili != QLatin1String("****"));
    jet::Database kanta = ostolaskut::avaaKirjanpito();
    const Avoimet a = avoimet(kanta);
    const ui::BusyCursor kello;
    QStringList muuttuneet;
    QSet<QString> tavatut;
    for (int rivi = 0; rivi < a.rs->recordCount(); ++rivi) {
        const Avoin& avoin = a.rivit[std::size_t(rivi)];
        if (naytetyt) tavatut.insert(avoin.tunniste);
        a.rs->setAbsolutePosition(rivi);
        if (kerrottava(kasitteleRivi(kanta, *a.rs, ajo, avoin, naytetyt), avoin, naytetyt)) muuttuneet += avoin.nimi;
    }
    if (naytetyt) muuttuneet += poistuneet(kanta, *naytetyt, tavatut);
    kerroMuuttuneet(muuttuneet);
}

}  // namespace

void asetaEnnenMaksunTallennusta(std::function<void()> vaihe)
{
    ennenMaksunTallennusta() = std::move(vaihe);
}

void TallennaMaksut(const std::optional<NaytetytMaksut>& naytetyt)
{
    trapped(1100, "Ostolaskut", "TallennaMaksut", [&] {
        auto kysyTili = [] {
            if (gPaperilistaKaynnissa || gMaksutiedostoKaynnissa || !gKysyMaksutili) return true;
            return gKysyMaksutili();
        };
        tallennaMerkityt({Tallennustapa::Maksupaivana, gMaksupaiva, {}}, kysyTili, naytetyt);
    });
    NaytaAvoimetLaskut();
}

void TallennaMaksutLmp(const QString& maksupaiva, const std::optional<NaytetytMaksut>& naytetyt)
{
    trapped(1137, "Ostolaskut", "TallennaMaksutLmp", [&] {
        const QDate paiva = vb::CDate(maksupaiva).date();
        tallennaMerkityt(
            {Tallennustapa::Maksutiedostosta, paiva, gMaksupaivaTapa}, [] { return true; }, naytetyt);
    });
    NaytaAvoimetLaskut();
}
