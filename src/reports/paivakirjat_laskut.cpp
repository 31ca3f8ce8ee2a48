// The purchase-invoice journals: a line per posting row of the invoices dated in the period, their
// sums by account or by account and cost centre, the cost-centre summary, and their printouts.
#include "reports/paivakirjat.h"

#include "common/euro.h"
#include "common/tulosteapu.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/numerot.h"
#include "platform/jet/forward.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/jet/types.h"
#include "platform/os/files.h"
#include "platform/ui/prompt.h"
#include "platform/vb/numbers.h"
#include "reports/paivakirjat_internal.h"

#include <QHash>
#include <array>
#include <functional>
#include <numeric>
#include <vector>

using namespace paivakirja;

namespace {

const char* const moduuli = "Paivakirjat";
const QString oletusnimi = QStringLiteral("ostolask.qnp");

// What every line of an invoice carries, as the journals write it: the texts cut to their
// columns' widths (the widest a journal gives them).
struct Lasku {
    QVariant tositenumero;  // the voucher number as a number
    QString paivamaara;  // the invoice date as text
    QString laskunnumero;
    QString myyjanNimi;
    QString tavaranSelostus;
};

struct Vienti {
    QString ostorKp;
    QString kirjanpKp;
    QString selite;
    QString selite2;
    QString debet;
    QString kredit;
    QVariant summa;
};

using Viennille = std::function<void(const Lasku&, const Vienti&)>;

// The texts of many rows side by side in one block, a row's texts one after another. A string of
// its own for each text spread a large period's rows over several times the memory that the walk
// goes through; here they take about their characters.
class Tekstilohko {
public:
    template <std::size_t N>
    struct Rivi {
        qsizetype alku;
        std::array<quint8, N> pituudet;  // no text is longer than a journal column
    };

    // The values as texts, each cut to its width (Null as empty), as the next row.
    template <std::size_t N>
    Rivi<N> lisaa(const std::array<QString, N>& tekstit)
    {
        Rivi<N> rivi{lohko_.size(), {}};
        for (std::size_t i = 0; i < N; ++i) {
            rivi.pituudet[i] = quint8(tekstit[i].size());
            lohko_.append(tekstit[i]);
        }
        return rivi;
    }

    // The row's texts, read in place (no copy): valid until the block next grows.
    template <std::size_t N>
    std::array<QString, N> lue(const Rivi<N>& rivi) const
    {
        std::array<QString, N> tekstit;
        qsizetype kohta = rivi.alku;
        for (std::size_t i = 0; i < N; ++i) {
            tekstit[i] = QString::fromRawData(lohko_.constData() + kohta, rivi.pituudet[i]);
            kohta += rivi.pituudet[i];
        }
        return tekstit;
    }

private:
    QString lohko_;
};

struct LaskunTekstit {
    QVariant tositenumero;
    Tekstilohko::Rivi<4> tekstit;  // date, number, seller, goods
};

struct VienninTekstit {
    Tekstilohko::Rivi<6> tekstit;  // the Vienti texts in their order
    int lasku;  // the invoice's place in the walk
    QVariant summa;
};

const QString jaksolla = QStringLiteral("[Laskun pvm] BETWEEN DateValue(?) AND DateValue(?)");

// The posting rows grouped by invoice in the invoices' order, each invoice's rows in table order:
// one counting pass, however many invoices.
std::vector<int> laskuittain(const std::vector<VienninTekstit>& viennit, std::size_t laskuja)
{
    std::vector<int> alku(laskuja + 1, 0);
    for (const VienninTekstit& vienti : viennit) ++alku[std::size_t(vienti.lasku) + 1];
    std::partial_sum(alku.begin(), alku.end(), alku.begin());
    std::vector<int> jarjestys(viennit.size());
    for (std::size_t i = 0; i < viennit.size(); ++i) jarjestys[std::size_t(alku[std::size_t(viennit[i].lasku)]++)] = int(i);
    return jarjestys;
}

// Each invoice dated in the period once, where its first row comes in the order of voucher number
// as a number, date and id (history rows of a part-paid invoice come back under its id), with its
// posting rows in table order. The posting table is read once for all of them; a row belongs to
// the invoice whose id it holds, the ledger's decimal text.
void laskujenViennit(const QString& alku, const QString& loppu, const Viennille& vienti)
{
    const jet::Database kanta = jet::Database::open(gOstoreskontraKanta, jet::OpenMode::ReadOnly);
    const QVariantList jakso{alku, loppu};
    Tekstilohko lohko;
    std::vector<LaskunTekstit> laskut;
    QHash<QString, int> paikat;
    jet::forEachRow(kanta,
                    QStringLiteral("SELECT Laskuntunniste, Tositenumero, [Laskun pvm], Laskunnumero, [Myyjän nimi], "
                                   "[Tavaran selostus] FROM Ostolaskut WHERE ")
                        + jaksolla + QStringLiteral(" ORDER BY Val('' & [Tositenumero]), [Laskun pvm], Laskuntunniste"),
                    jakso, jet::RowOrder::Table, [&](const QVariantList& r) {
                        const QString tunniste = r[0].toString();
                        if (paikat.contains(tunniste)) return;
                        paikat.insert(tunniste, int(laskut.size()));
                        laskut.push_back({vb::CLng(fe_yleisval(r[1].toString())),
                                          lohko.lisaa<4>({tulosteapu::arvoTekstina(r[2]).left(11), katkaise(r[3], 8),
                                                          katkaise(r[4], 30), katkaise(r[5], 30)})});
                    });
    // Room for a few rows an invoice, so that the rows are not moved as the list grows.
    std::vector<VienninTekstit> viennit;
    viennit.reserve(laskut.size() * 4);
    jet::forEachRow(kanta,
                    QStringLiteral("SELECT Laskuntunniste, [Ostor kp], [Kirjanp kp], Selite, Selite2, Debet, Kredit, "
                                   "Summa FROM Tiliöintirivit WHERE Laskuntunniste IN (SELECT Laskuntunniste FROM "
                                   "Ostolaskut WHERE ")
                        + jaksolla + QStringLiteral(")"),
                    jakso, jet::RowOrder::Table, [&](const QVariantList& r) {
                        const auto paikka = paikat.constFind(r[0].toString());
                        if (paikka == paikat.constEnd()) return;
                        viennit.push_back({lohko.lisaa<6>({katkaise(r[1], 8), katkaise(r[2], 8), katkaise(r[3], 30),
                                                           katkaise(r[4], 30), katkaise(r[5], 8), katkaise(r[6], 8)}),
                                           *paikka, r[7]});
                    });
    for (const int i : laskuittain(viennit, laskut.size())) {
        const VienninTekstit& rivi = viennit[std::size_t(i)];
        const LaskunTekstit& lasku = laskut[std::size_t(rivi.lasku)];
        auto [paivamaara, laskunnumero, myyja, tavara] = lohko.lue(lasku.tekstit);
        auto [ostorKp, kirjanpKp, selite, selite2, debet, kredit] = lohko.lue(rivi.tekstit);
        vienti({lasku.tositenumero, std::move(paivamaara), std::move(laskunnumero), std::move(myyja), std::move(tavara)},
               {std::move(ostorKp), std::move(kirjanpKp), std::move(selite), std::move(selite2), std::move(debet),
                std::move(kredit), rivi.summa});
    }
}

// The line of a posting row with what its invoice gives every line.
Rivi laskunRivi(const Lasku& lasku, const Vienti& vienti)
{
    Rivi rivi;
    rivi.tositenumero = lasku.tositenumero;
    rivi.paivamaara = lasku.paivamaara;
    rivi.laskunnumero = lasku.laskunnumero;
    rivi.debet = vienti.debet;
    rivi.kredit = vienti.kredit;
    rivi.summa = vienti.summa;
    return rivi;
}

// The grouping lines: the seller and the goods as descriptions, the cost centre as given.
void kirjoitaRyhmiteltavat(jet::Database& ryhmat, const QString& alku, const QString& loppu,
                           const std::function<QString(const Vienti&)>& kustannuspaikka, bool taytetaan)
{
    Kirjoittaja kirjoittaja(ryhmat, laskupaivakirjanTaulu, QStringLiteral("Summ"));
    laskujenViennit(alku, loppu, [&](const Lasku& lasku, const Vienti& vienti) {
        Rivi rivi = laskunRivi(lasku, vienti);
        rivi.kustannuspaikka = kustannuspaikka(vienti);
        rivi.selite1 = lasku.myyjanNimi;
        rivi.selite2 = lasku.tavaranSelostus;
        if (taytetaan) taytaTyhjat(rivi);
        kirjoittaja.kirjoita(rivi);
    });
}

void kaannaNegatiiviset(jet::Database& kanta)
{
    se_RsKaannaDKJosSummaNeg(*kanta.openRecordset(laskupaivakirjanTaulu, jet::RecordsetType::Table));
}

void kustannuspaikatPaperille(const char* rutiini, const QString& otsikko, const QString& tiedosto, const QString& alku,
                              const QString& loppu)
{
    trapped(1114, moduuli, rutiini, [&] {
        jet::Database kanta = jet::Database::open(os::nativePath(tiedosto), jet::OpenMode::ReadOnly);
        const auto rs = kanta.openRecordset(laskupaivakirjanTaulu, jet::RecordsetType::Snapshot);
        se_RsPaperilleVakio(*rs, otsikko, {}, QStringLiteral("Jakso: ") + alku + QStringLiteral(" - ") + loppu, {},
                            QStringLiteral("0;0;0;5;0;0;0;0;0;3;0"), QStringLiteral("v;v;v;v;v;v;v;v;v;0.00;v"), {}, 10,
                            QStringLiteral("Times New Roman"));
    });
}

}  // namespace

bool kirjoitaLaskupaivakirja(const LaskupaivakirjanValinnat& valinnat)
{
    const std::optional<os::FileSeen> nahty = kohdeKelpaa(valinnat.tiedosto, oletusnimi, laskupaivakirjanTaulu);
    if (!nahty) return false;
    ui::BusyCursor odota;
    UusiTiedosto tiedosto(valinnat.tiedosto, laskupaivakirjanTaulu, *nahty);
    {
        jet::Transaction kerralla(tiedosto.kanta());
        Kirjoittaja kirjoittaja(tiedosto.kanta(), laskupaivakirjanTaulu);
        const QString tositelaji = valinnat.tositelaji.left(8);
        laskujenViennit(valinnat.alku, valinnat.loppu, [&](const Lasku& lasku, const Vienti& vienti) {
            Rivi rivi = laskunRivi(lasku, vienti);
            rivi.tositelaji = tositelaji;
            rivi.kustannuspaikka = vienti.kirjanpKp.left(6);
            rivi.selite1 = valinnat.seliteSellaisenaan ? vienti.selite : lasku.myyjanNimi;
            rivi.selite2 = valinnat.seliteSellaisenaan ? vienti.selite2 : lasku.tavaranSelostus;
            viimeistele(rivi);
            kirjoittaja.kirjoita(rivi);
        });
        kerralla.commit();
    }
    return tiedosto.valmis();
}

bool kirjoitaTilipaivakirja(const TilipaivakirjanValinnat& valinnat)
{
    const qint32 tositenumero = ensimmainenTositenumero(valinnat.tositenumero);
    const std::optional<os::FileSeen> nahty = kohdeKelpaa(valinnat.tiedosto, oletusnimi, laskupaivakirjanTaulu);
    if (!nahty) return false;
    ui::BusyCursor odota;
    const QString ryhmittely =
        valinnat.kustannuspaikoittain ? QStringLiteral("pvkkptil.tmp") : QStringLiteral("pvkotil.tmp");
    {
        jet::Database ryhmat = ryhmittelytiedosto(ryhmittely, laskupaivakirjanTaulu);
        jet::Transaction kerralla(ryhmat);
        kirjoitaRyhmiteltavat(
            ryhmat, valinnat.alku, valinnat.loppu, [](const Vienti& vienti) { return vienti.kirjanpKp.left(6); },
            true);
        kerralla.commit();
    }
    UusiTiedosto tiedosto(valinnat.tiedosto, laskupaivakirjanTaulu, *nahty);
    jet::Database& kanta = tiedosto.kanta();
    // The steps row by row on a file nobody else sees yet: one commit for all.
    jet::Transaction kerralla(kanta);
    if (valinnat.kustannuspaikoittain) {
        kanta.execute(lisaysRyhmista(laskupaivakirjanTaulu, QStringLiteral("Kustannuspaikka, Debet, Kredit"),
                                     ryhmittely, {}, QStringLiteral("Kustannuspaikka, Debet, Kredit")));
    } else {
        summatTileittain(kanta, laskupaivakirjanTaulu, ryhmittely);
    }
    if (const auto kartta = Tilikartta::lue()) {
        asetaTositeJaPaiva(kanta, laskupaivakirjanTaulu, tositenumero, valinnat.loppu);
        // The account of a row is the side with a number.
        nimeaTilit(kanta, laskupaivakirjanTaulu, *kartta, [](const QString& debet, const QString& kredit) {
            return vb::Val(debet) != 0 ? debet : vb::Val(kredit) != 0 ? kredit : QString();
        });
        TaytaTyhjatTilit(*kanta.openRecordset(laskupaivakirjanTaulu, jet::RecordsetType::Table));
    }
    kaannaNegatiiviset(kanta);
    kerralla.commit();
    return tiedosto.valmis();
}

bool kirjoitaKustannuspaikkayhteenveto(const KustannuspaikkojenValinnat& valinnat)
{
    const std::optional<os::FileSeen> nahty = kohdeKelpaa(valinnat.tiedosto, oletusnimi, laskupaivakirjanTaulu);
    if (!nahty) return false;
    ui::BusyCursor odota;
    const bool ostorKp = valinnat.kentta == QLatin1String("Ostor kp");
    const QString ryhmittely = ostorKp ? QStringLiteral("pvkoskp.tmp") : QStringLiteral("pvkkpkp.tmp");
    {
        jet::Database ryhmat = ryhmittelytiedosto(ryhmittely, laskupaivakirjanTaulu);
        jet::Transaction kerralla(ryhmat);
        kirjoitaRyhmiteltavat(
            ryhmat, valinnat.alku, valinnat.loppu,
            [ostorKp](const Vienti& vienti) { return ostorKp ? vienti.ostorKp : vienti.kirjanpKp; },
            false);
        kerralla.commit();
    }
    UusiTiedosto tiedosto(valinnat.tiedosto, laskupaivakirjanTaulu, *nahty);
    const QString puoli = valinnat.debet ? QStringLiteral("[Debet]") : QStringLiteral("[Kredit]");
    tiedosto.kanta().execute(lisaysRyhmista(laskupaivakirjanTaulu, QStringLiteral("Kustannuspaikka"), ryhmittely,
                                            QStringLiteral("Trim('' & ") + puoli
                                                + QStringLiteral(") <> '' AND Trim('' & ") + puoli
                                                + QStringLiteral(") <> '****'"),
                                            QStringLiteral("Kustannuspaikka")));
    return tiedosto.valmis();
}

void LaskuPvkPaperille(const QString& tiedosto, const QString& alku, const QString& loppu)
{
    trapped(1114, moduuli, "LaskuPvkPaperille", [&] {
        const QString polku = os::nativePath(tiedosto);
        jet::Database kanta = jet::Database::open(polku, jet::OpenMode::ReadOnly);
        const auto rs = kanta.openRecordset(laskupaivakirjanTaulu, jet::RecordsetType::Snapshot);
        se_RsPaperilleSuorPvk(-1, QStringLiteral("Ostolaskut yht."), gPT(QStringLiteral("txtOstovelatTili")), polku,
                              laskupaivakirjanTaulu, *rs, QStringLiteral("Ostolaskupäiväkirja"), {},
                              QStringLiteral("Jakso: ") + alku + QStringLiteral(" - ") + loppu,
                              QStringLiteral("Tos.no;Päivämäärä;Tos.laji;Kust.p.;Laskunnumero;Selite1;Selite2;Debet;"
                                             "Kredit;Summa;Tunniste"),
                              QStringLiteral("1.3;2.3;1.3;1.3;1.8;4.5;0;1.3;1.3;2;0"), {}, {}, 10,
                              QStringLiteral("Times New Roman"));
    });
}

void KustannuspaikkayhteenvetoOrPaperille(const QString& tiedosto, const QString& alku, const QString& loppu)
{
    kustannuspaikatPaperille("KustannuspaikkayhteenvetoOrPaperille",
                             QStringLiteral("Kustannuspaikkayhteenveto (ostor kp)"), tiedosto, alku, loppu);
}

void KustannuspaikkayhteenvetoKpPaperille(const QString& tiedosto, const QString& alku, const QString& loppu)
{
    kustannuspaikatPaperille("KustannuspaikkayhteenvetoKpPaperille",
                             QStringLiteral("Kustannuspaikkayhteenveto (kirjanp kp)"), tiedosto, alku, loppu);
}
