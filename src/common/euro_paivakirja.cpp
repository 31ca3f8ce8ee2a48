// The journal printer: postings as a table closed by a summary of totals and counts.
#include "common/euro.h"

#include "common/euro_internal.h"
#include "common/tulosteapu.h"
#include "common/zorivuduru2.h"
#include "core/numerot.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/print/printers.h"
#include "platform/vb/format.h"

using namespace paperi;

namespace {

constexpr int tositeKentta = 1;
constexpr int debetKentta = 8;
constexpr int kreditKentta = 9;
constexpr double yhteenvedonSelitteet = 13.5;  // cm
constexpr double yhteenvedonOikeaReuna = 1.0;  // cm from the right edge
const QString rahamuoto = QStringLiteral("### ### ##0.00");

// Running figures of one print job. Lines are counted by the row callback, the rest cell by cell
// in laske.
struct Laskurit {
    double debet = 0;
    double kredit = 0;
    int rivit = 0;
    int viennit = 0;
    int tositteet = 0;
    QString edellinenTosite;

    // Counts a printed cell of a posting line whose amount is `summa`.
    void laske(int kentta, const QString& teksti, double summa)
    {
        // Counts changes, not distinct values: vouchers 5, 5, 6, 5 in printed order give 3. The
        // count equals the number of vouchers only when the lines of a voucher stand together.
        if (kentta == tositeKentta && teksti != edellinenTosite) {
            ++tositteet;
            edellinenTosite = teksti;
        }
        if (kentta != debetKentta && kentta != kreditKentta) return;
        const QString tili = teksti.trimmed();
        // A side without an account, or with the "****" mark, adds neither money nor a posting. A
        // line of 100 with accounts on both sides adds 100 to both totals and 2 to the posting
        // count, while the line count grows by 1.
        if (tili.isEmpty() || tili == QStringLiteral("****")) return;
        (kentta == debetKentta ? debet : kredit) += summa;
        ++viennit;
    }
};

struct Paivakirja {
    QString otsikko, otsikko2, otsikko3, sarakeotsikot, leveydet, muodot, varattu;
    qint16 fonttikoko = 0;
    QString fonttinimi;
};

void yhteenvetorivi(const QString& selite, const QString& arvo)
{
    print::Printer& p = tulostin();
    p.setCurrentX(yhteenvedonSelitteet);
    p.printText(selite);
    // Right-aligns the value: on a width of 21 cm, a text 2 cm wide starts at 21 - 1 - 2 = 18 cm.
    p.setCurrentX(p.scaleWidth() - yhteenvedonOikeaReuna - p.textWidth(arvo));
    p.printLine(arvo);
}

QString kpl(int maara)
{
    return QStringLiteral(" ") + QString::number(maara) + QStringLiteral(" kpl");
}

// The postings and the summary block's totals and counts; `tilirivi` adds the account line.
void tulostaPaivakirja(jet::Recordset& rs, const Paivakirja& pk, const std::function<double()>& rivinSumma,
                       int yhteenvedonRivit, const std::function<void()>& tilirivi)
{
    // Checked before the print job is begun, so an empty recordset leaves no started document
    // behind.
    if (tulosteapu::tyhja(rs, pk.otsikko)) return;
    if (!fe_AloitaTulostus()) return;
    aloitaSivut(pk.fonttikoko, pk.fonttinimi);
    const QString muodot = muodotTaiOletus(rs, pk.muodot);
    // Formats and widths are settled once, before the first heading, so that headings and rows on
    // later pages line up with those on the first.
    const Sarakkeet sarakkeet{pk.sarakeotsikot,
                              leveydetTarpeenMukaan(rs, pk.leveydet, Sisalto{pk.sarakeotsikot, muodot, yleisetSolut}),
                              muodot};
    const auto otsikoi = [&] {
        se_RsPaperilleOtsikko(rs, pk.otsikko, pk.otsikko2, pk.otsikko3, pk.sarakeotsikot, sarakkeet.leveydet,
                              sarakkeet.muodot, pk.varattu, pk.fonttikoko, pk.fonttinimi);
    };
    otsikoi();
    vaadi(!tyoPeruttu());

    Laskurit laskurit;
    // The first callback runs for a row, the second for a printed cell. rivinSumma reads the
    // recordset's current record, so it is right only while the recordset still stands on the line
    // being printed.
    tulostaRivit(
        rs, sarakkeet, Rivisaannot{.solut = yleisetSolut}, nullptr,
        [&](bool) {
            ++laskurit.rivit;
            if (sivuTaynna()) vaihdaSivu(otsikoi);
        },
        [&](int kentta, const QString& teksti) { laskurit.laske(kentta, teksti, rivinSumma()); });
    // Asks for room for the whole summary before its first line, so that it is not split between
    // pages. The caller's figure must match what is printed below: a blank line and five figures
    // make 6, and another blank line with the account line makes 8.
    ennenLoppua(yhteenvedonRivit, otsikoi);

    tulostin().printLine();
    yhteenvetorivi(QStringLiteral("Debet yht."), vb::Format(laskurit.debet, rahamuoto));
    // The credit total is gathered as a plain sum and turned only here, so credits of 250 are
    // shown as -250.
    yhteenvetorivi(QStringLiteral("Kredit yht."), vb::Format(-laskurit.kredit, rahamuoto));
    yhteenvetorivi(QStringLiteral("Rivejä"), kpl(laskurit.rivit));
    yhteenvetorivi(QStringLiteral("Vientejä"), kpl(laskurit.viennit));
    yhteenvetorivi(QStringLiteral("Tositteita"), kpl(laskurit.tositteet));
    // An empty function means the journal has no account line.
    if (tilirivi) {
        tulostin().printLine();
        tilirivi();
    }
    se_RsPaperilleFooter();
    vaadi(!tyoPeruttu());
    tulostin().endDoc();
}

// What the journal puts on the account: its debits less its credits, turned by the sign.
double tilinSaldo(qint16 etumerkki, const QString& tili, const QString& kanta, const QString& taulu)
{
    jet::Database tietokanta = jet::Database::open(kanta, jet::OpenMode::ReadOnly);
    const auto viennit = tietokanta.openRecordset(taulu, jet::RecordsetType::Snapshot);
    double debet = 0;
    double kredit = 0;
    // With no records both sums stay 0, and so does the balance.
    if (viennit->recordCount() > 0) {
        for (viennit->moveFirst(); !viennit->eof(); viennit->moveNext()) {
            const double summa = fe_NullNollaksi(viennit->value(QStringLiteral("Summa")));
            // Two separate tests, not an either-or: a line with the account on both sides goes
            // into both sums and cancels out. Accounts are compared as text, so they must match
            // character for character.
            if (viennit->value(QStringLiteral("Debet")).toString() == tili) debet += summa;
            if (viennit->value(QStringLiteral("Kredit")).toString() == tili) kredit += summa;
        }
    }
    // With the sign -1, debits of 100 and credits of 300 give 200; with 1 they give -200.
    return etumerkki * (debet - kredit);
}

}  // namespace

void se_RsPaperilleSuorPvk(qint16 etumerkki, const QString& tilinSelite, const QString& tili, const QString& kanta,
                           const QString& taulu, jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                           const QString& otsikko3, const QString& sarakeotsikot, const QString& leveydet,
                           const QString& muodot, const QString& varattu, qint16 fonttikoko, const QString& fonttinimi)
{
    tulostaen(2121, QStringLiteral("euro"), QStringLiteral("se_RsPaperilleSuorPvk"), true, [&] {
        const Paivakirja pk{otsikko, otsikko2, otsikko3,   sarakeotsikot, leveydet,
                            muodot,  varattu,  fonttikoko, fonttinimi};
        // The balance is read from the table named by the caller, not from the printed lines, so
        // it can cover other postings than the ones in rs.
        tulostaPaivakirja(
            rs, pk, [&] { return fe_NullNollaksi(rs.value(QStringLiteral("summa"))); }, 8,
            [&] { yhteenvetorivi(tilinSelite, vb::Format(tilinSaldo(etumerkki, tili, kanta, taulu), rahamuoto)); });
    });
}

void se_RsPaperilleSuorPvkQe(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                             const QString& otsikko3, const QString& sarakeotsikot, const QString& leveydet,
                             const QString& muodot, const QString& varattu, qint16 fonttikoko,
                             const QString& fonttinimi)
{
    tulostaen(2122, QStringLiteral("euro"), QStringLiteral("se_RsPaperilleSuorPvkQe"), true, [&] {
        // The amount is taken by its position in the recordset, whatever the field is called, so
        // the caller's query must keep its field order.
        constexpr int summaKentta = 9;
        const Paivakirja pk{otsikko, otsikko2, otsikko3,   sarakeotsikot, leveydet,
                            muodot,  varattu,  fonttikoko, fonttinimi};
        tulostaPaivakirja(rs, pk, [&] { return fe_NullNollaksi(rs.value(summaKentta)); }, 6, {});
    });
}
