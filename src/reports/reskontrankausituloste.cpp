/*
 * Turns purchase ledger rows into dated events and writes them, seller by seller, as a statement
 * with opening balance, events and closing balance. A run creates the output object, adds sellers
 * to it and finally calls valmis(), which commits and gives the table for reading. Grand totals
 * gather in one variable shared by all runs, so they must be zeroed before the first seller and
 * written after the last. For a run over all sellers the ledger can be read once and each seller's
 * rows passed on, which saves opening it again for each.
 */
#include "reports/reskontrankausituloste.h"

#include "common/tyotiedostot.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "ledger/ostolaskut.h"
#include "platform/jet/collation.h"
#include "platform/jet/forward.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/numbers.h"
#include "register/koastuote.h"

#include <algorithm>
#include <numeric>

namespace {

const char* const moduuli = "Reskontrankausituloste";
// Päiväys is text because the opening and closing rows take the period's limits just as the caller
// wrote them.
const QString tauluLuonti = QStringLiteral(
    "CREATE TABLE [Kausituloste]([Myyjänumero] TEXT(255), [Myyjän nimi] TEXT(255), [Selite] TEXT(255), "
    "[Päiväys] TEXT(255), [Summa] DOUBLE, [Saldo] DOUBLE)");
// riviArvoista() reads these fields by position, so the order here and there must change together.
const QString rivinKentat =
    QStringLiteral("Tila, Laskunnumero, [Laskun pvm], Summa, Suorituspäivä, Suoritus, Alennus FROM Ostolaskut");

// Payments and discounts are summed with their minus sign. An invoice of 100 paid with 98 and a
// discount of 2 gives 100, -98 and -2, so the opening sum plus these three makes the closing sum.
struct YhtSaldot {
    double alku = 0;
    double ostot = 0;
    double suoritukset = 0;
    double alennukset = 0;
    double loppu = 0;
};
// They keep their values after a run; only the all-sellers run zeroes and prints them.
YhtSaldot yht;

QDate paiva(const QVariant& arvo)
{
    return arvo.isNull() ? QDate() : arvo.toDateTime().date();
}

using ostolaskut::tilanNumero;

// alku is the place of the state field: 0 when the query starts with it, 1 when the seller's
// number comes first.
RekaRivi riviArvoista(const QVariantList& r, int alku)
{
    return {tilanNumero(r[alku].toString()), r[alku + 1].toString(), paiva(r[alku + 2]),
            fe_NullNollaksi(r[alku + 3]),    paiva(r[alku + 4]),      fe_NullNollaksi(r[alku + 5]),
            fe_NullNollaksi(r[alku + 6])};
}

// State 1 gives the invoice only, 2 and 3 the invoice and the payment, 4 the payment only, and 0
// nothing.
void tapahtumatRivista(const RekaRivi& rivi, std::vector<RekaTapahtuma>& tapahtumat)
{
    if (rivi.tila >= 1 && rivi.tila <= 3) reka_OtaLasku(rivi, tapahtumat);
    if (rivi.tila >= 2) reka_OtaSuoritus(rivi, tapahtumat);
}

std::vector<RekaRivi> myyjanRivit(const QString& numero)
{
    std::vector<RekaRivi> rivit;
    const jet::Database kanta = jet::Database::open(gOstoreskontraKanta, jet::OpenMode::ReadOnly);
    jet::forEachRow(kanta, QStringLiteral("SELECT ") + rivinKentat + QStringLiteral(" WHERE [Myyjän nro] = ?"),
                    {numero}, jet::RowOrder::Table, [&](const QVariantList& r) { rivit.push_back(riviArvoista(r, 0)); });
    return rivit;
}

// The totals an event of the period adds to, by the first letters of its text.
double* yhtSaldo(const QString& selite)
{
    // These beginnings must match the texts made in reka_OtaLasku() and reka_OtaSuoritus():
    // "Ostolasku 12" is found as "osto". If a text is reworded there, its sum silently stops
    // growing.
    const QString alku = selite.left(4).toLower();
    if (alku == u"osto") return &yht.ostot;
    if (alku == u"suor") return &yht.suoritukset;
    if (alku == u"kass") return &yht.alennukset;
    return nullptr;
}

// The register's names by number, letters compared without regard to case as the engine does.
QString nimiavain(const QString& numero)
{
    // Names are both stored and looked up by this key; using the bare number on either side would
    // miss names that differ in case.
    return numero.toCaseFolded();
}

QHash<QString, QString> rekisterinNimet(const std::optional<QString>& vainMyyja)
{
    QHash<QString, QString> nimet;
    const jet::Database kanta = jet::Database::open(Myyjakortisto(), jet::OpenMode::ReadOnly);
    QString lause = QStringLiteral("SELECT Numero, Nimi FROM Myyjät");
    QVariantList arvot;
    if (vainMyyja) {
        lause += QStringLiteral(" WHERE Numero = ?");
        arvot << *vainMyyja;
    }
    jet::forEachRow(kanta, lause, arvot, jet::RowOrder::Table, [&](const QVariantList& r) {
        const QString avain = nimiavain(r[0].toString());
        // When several register numbers fold to the same key, the first one read keeps its name.
        if (!nimet.contains(avain)) nimet.insert(avain, r[1].toString());
    });
    return nimet;
}

// The ledger's sellers in the order first met, one for the numbers that differ only in case, with
// the count of each one's rows. A number met again as it was written is found without folding it.
struct Myyjaluettelo {
    // myyjat and riveja run side by side, and both maps hold places in them, so no seller may be
    // moved or removed while rows are being counted.
    std::vector<RekaMyyja> myyjat;
    std::vector<std::size_t> riveja;
    // If "a1" is met first and "A1" later, this map has one key and numeroittain two, all leading
    // to the same place; the seller keeps the spelling "a1".
    QHash<QString, std::size_t> avaimittain;
    QHash<QString, std::size_t> numeroittain;

    // The place of the seller of a row, counting the row.
    std::size_t paikka(const QString& numero)
    {
        auto loytyi = numeroittain.constFind(numero);
        if (loytyi == numeroittain.constEnd()) loytyi = numeroittain.insert(numero, avaimen(numero));
        ++riveja[*loytyi];
        return *loytyi;
    }

    std::size_t avaimen(const QString& numero)
    {
        const QString avain = nimiavain(numero);
        auto loytyi = avaimittain.constFind(avain);
        if (loytyi != avaimittain.constEnd()) return *loytyi;
        myyjat.push_back({numero, {}});
        // The count starts at 0 because paikka() adds the row itself afterwards.
        riveja.push_back(0);
        return *avaimittain.insert(avain, myyjat.size() - 1);
    }
};

// The sellers in the order of their number's value, then of the number in Finnish collation. Each
// value is read once: a sort compares thousands of sellers many times over.
std::vector<RekaMyyja> numerojarjestyksessa(std::vector<RekaMyyja> myyjat)
{
    std::vector<double> arvot;
    arvot.reserve(myyjat.size());
    // Val reads the number at the start of the text, so "9" comes before "10" and "12a" counts as
    // 12. A number that starts with a letter counts as 0.
    for (const RekaMyyja& myyja : myyjat) arvot.push_back(vb::Val(myyja.numero));
    std::vector<std::size_t> jarjestys(myyjat.size());
    std::iota(jarjestys.begin(), jarjestys.end(), std::size_t(0));
    // Places are sorted instead of sellers, which keeps arvot and myyjat in step during the sort.
    // Sellers equal in both comparisons stay in the order first met.
    std::stable_sort(jarjestys.begin(), jarjestys.end(), [&](std::size_t a, std::size_t b) {
        if (arvot[a] != arvot[b]) return arvot[a] < arvot[b];
        return jet::compareFinnish(myyjat[a].numero, myyjat[b].numero) < 0;
    });
    std::vector<RekaMyyja> jarjestetty;
    jarjestetty.reserve(myyjat.size());
    // Each place occurs once in the order, so no seller is read after it has been moved away.
    for (const std::size_t paikka : jarjestys) jarjestetty.push_back(std::move(myyjat[paikka]));
    return jarjestetty;
}

}  // namespace

void reka_OtaLasku(const RekaRivi& rivi, std::vector<RekaTapahtuma>& tapahtumat)
{
    tapahtumat.push_back({QStringLiteral("Ostolasku ") + rivi.laskunnumero, rivi.laskunPvm, rivi.summa});
}

void reka_OtaSuoritus(const RekaRivi& rivi, std::vector<RekaTapahtuma>& tapahtumat)
{
    // Payments and discounts lower the debt and are therefore negative. The payment event is made
    // even when the amount is 0.
    tapahtumat.push_back({QStringLiteral("Suoritus laskuun ") + rivi.laskunnumero, rivi.suorituspaiva, -rivi.suoritus});
    // A discount of zero or less makes no event; a real one is dated by the payment, not by the
    // invoice.
    if (rivi.alennus > 0)
        tapahtumat.push_back(
            {QStringLiteral("Kassa-alennus laskusta ") + rivi.laskunnumero, rivi.suorituspaiva, -rivi.alennus});
}

Kausituloste::Kausituloste(jet::Database kanta, QHash<QString, QString> nimet)
    : kanta_(std::move(kanta)), nimet_(std::move(nimet))
{
    // The transaction starts before the appender so that every row belongs to it. The members are
    // declared in the same order, so the appender is also destroyed first.
    tapahtuma_.emplace(kanta_);
    taulu_.emplace(kanta_, QStringLiteral("Kausituloste"),
                   QStringList{QStringLiteral("Myyjänumero"), QStringLiteral("Myyjän nimi"), QStringLiteral("Selite"),
                               QStringLiteral("Päiväys"), QStringLiteral("Summa"), QStringLiteral("Saldo")});
}

// The values come in the field order given in the constructor. Not to be called after valmis(),
// which has put the appender away.
void Kausituloste::lisaa(const QVariantList& rivi)
{
    taulu_->append(rivi);
}

// A number that is not in the register gives an empty name.
QString Kausituloste::nimi(const QString& numero) const
{
    return nimet_.value(nimiavain(numero));
}

std::shared_ptr<jet::Recordset> Kausituloste::valmis()
{
    // The order matters: the appender is closed first, then its rows are committed, and only then
    // is the table opened. This can be done once per object.
    taulu_.reset();
    tapahtuma_->commit();
    tapahtuma_.reset();
    return kanta_.openRecordset(QStringLiteral("Kausituloste"), jet::RecordsetType::Table);
}

std::unique_ptr<Kausituloste> reka_AlustettuRs(const std::optional<QString>& vainMyyja)
{
    return trapped(8751, moduuli, "reka_AlustettuRs", std::unique_ptr<Kausituloste>(), [&] {
        jet::Database kanta = uusiTyokanta(QStringLiteral("~reskau1.tmp"));
        // The table has to exist before the object is made, as its constructor opens an appender
        // on it.
        kanta.execute(tauluLuonti);
        return std::make_unique<Kausituloste>(std::move(kanta), rekisterinNimet(vainMyyja));
    });
}

void reka_LisaaAsiakas(Kausituloste& taulu, const QString& numero, const QString& alku, const QString& loppu,
                       const std::vector<RekaRivi>* rivit)
{
    const QByteArray rutiini = (QStringLiteral("reka_LisaaAsiakas, asno = ") + numero).toUtf8();
    trapped(8753, moduuli, rutiini.constData(), [&] {
        // The ledger is opened only when the caller gave no rows; an empty list that was given
        // counts as given and ends the seller below.
        const std::vector<RekaRivi> luetut = rivit ? std::vector<RekaRivi>() : myyjanRivit(numero);
        const std::vector<RekaRivi>& kaikki = rivit ? *rivit : luetut;
        if (kaikki.empty()) return;
        std::vector<RekaTapahtuma> tapahtumat;
        for (const RekaRivi& rivi : kaikki) tapahtumatRivista(rivi, tapahtumat);
        // Without a date the events cannot be put in order: the seller is told and left out.
        if (std::any_of(tapahtumat.begin(), tapahtumat.end(), [](const RekaTapahtuma& t) { return t.paivays.isNull(); })) {
            // One undated event is enough, even if the others have dates. Nothing has been written
            // or added to the totals yet, so leaving here keeps both whole.
            ui::MsgBox(QStringLiteral("Laskun/suorituksen päiväys tyhjä. Myyjänumero = ") + numero);
            return;
        }
        // Events of one date stay in the order they were made: a row's invoice, payment, discount.
        std::stable_sort(tapahtumat.begin(), tapahtumat.end(),
                         [](const RekaTapahtuma& a, const RekaTapahtuma& b) { return a.paivays < b.paivays; });
        const QDate ensimmainen = vb::CDate(alku).date();
        const QDate viimeinen = vb::CDate(loppu).date();
        // avaus gathers the events before the period and saldo is the running balance. With 100
        // before the period and a payment of 40 in it, the rows show 100, then -40 with balance
        // 60, then 60.
        double avaus = 0;
        double saldo = 0;
        bool avattu = false;
        // The opening row is held back until it is known to be needed, so a seller with no events
        // in the period and a zero balance leaves no rows.
        const auto avaa = [&] {
            taulu.lisaa({numero, taulu.nimi(numero), QStringLiteral("Alkusaldo"), alku, QVariant(), avaus});
            yht.alku = KaksDes(yht.alku + avaus);
            avattu = true;
        };
        for (const RekaTapahtuma& t : tapahtumat) {
            if (t.paivays < ensimmainen) {
                avaus = KaksDes(avaus + t.summa);
                // Keeps the running balance level with the opening one, so the first event of the
                // period continues from it.
                saldo = avaus;
            } else if (t.paivays <= viimeinen) {
                // The events are sorted, so the opening balance is complete when the first event
                // of the period arrives. Events after the period match neither branch and are left
                // out.
                if (!avattu) avaa();
                saldo = KaksDes(saldo + t.summa);
                taulu.lisaa({QVariant(), QVariant(), t.selite, vb::dateText(t.paivays), t.summa, saldo});
                if (double* summa = yhtSaldo(t.selite)) *summa = KaksDes(*summa + t.summa);
            }
        }
        // A seller with a balance but no events in the period gets just the opening and closing
        // rows, both with the same sum.
        if (!avattu && avaus != 0) avaa();
        if (!avattu) return;
        taulu.lisaa({QVariant(), QVariant(), QStringLiteral("Loppusaldo"), loppu, QVariant(), saldo});
        yht.loppu = KaksDes(yht.loppu + saldo);
    });
}

void reka_NollaaYhtSaldot()
{
    // To be called before the first seller of a run that prints the totals, or the sums of earlier
    // runs stay in them.
    yht = YhtSaldot();
}

void reka_LisaaYhtSaldot(Kausituloste& taulu)
{
    trapped(8761, moduuli, "reka_LisaaYhtSaldot", [&] {
        taulu.lisaa({QVariant(), QStringLiteral("Asiakkaat yhteensä"), QVariant(), QVariant(), QVariant(), QVariant()});
        const std::pair<const char*, double> rivit[] = {{"Saldot kauden alussa", yht.alku},
                                                       {"Ostolaskut kauden aikana", yht.ostot},
                                                       {"Suoritukset kauden aikana", yht.suoritukset},
                                                       {"Kassa-alennukset kauden aikana", yht.alennukset},
                                                       {"Saldot kauden lopussa", yht.loppu}};
        // The sums go into the Saldo field, and Summa stays empty in these rows.
        for (const auto& [selite, summa] : rivit)
            taulu.lisaa({QVariant(), QVariant(), QString::fromUtf8(selite), QVariant(), QVariant(), summa});
    });
}

std::vector<RekaMyyja> reka_Myyjat()
{
    Myyjaluettelo luettelo;
    // The rows are gathered in one list, each with its seller's place, and then moved to lists made
    // to size: thousands of sellers' lists grown row by row would each be copied at every doubling.
    std::vector<std::pair<std::size_t, RekaRivi>> luetut;
    const jet::Database kanta = jet::Database::open(gOstoreskontraKanta, jet::OpenMode::ReadOnly);
    jet::forEachRow(kanta, QStringLiteral("SELECT [Myyjän nro], ") + rivinKentat, {}, jet::RowOrder::Table, [&](const QVariantList& r) {
        // Field 0 is the seller's number, so the ledger fields start at 1. Rows without a number
        // gather under an empty one.
        luetut.emplace_back(luettelo.paikka(r[0].toString()), riviArvoista(r, 1));
    });
    std::vector<RekaMyyja> myyjat = std::move(luettelo.myyjat);
    // Only the seller list was moved out of luettelo; the counts are still there and match it
    // place by place.
    for (std::size_t i = 0; i < myyjat.size(); ++i) myyjat[i].rivit.reserve(luettelo.riveja[i]);
    // luetut is in reading order, so each seller's rows stay in ledger order. This must come
    // before the sort below, after which the places no longer hold.
    for (auto& [paikka, rivi] : luetut) myyjat[paikka].rivit.push_back(std::move(rivi));
    return numerojarjestyksessa(std::move(myyjat));
}
