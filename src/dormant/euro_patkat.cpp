// Pieces: a recordset printed as one part of a longer printout inside the caller's job, leaving
// the position at the top of its last row; and the ruled grid that goes on over pages.
#include "dormant/euro_paperille.h"

#include "common/euro.h"
#include "common/euro_internal.h"
#include "common/tulosteapu.h"
#include "core/globals.h"
#include "dormant/euro_paperille_internal.h"
#include "platform/jet/recordset.h"
#include "platform/print/printer.h"

using namespace paperi;
using dormant::paperille::moduuli;

namespace {

// The pieces' format table: "r" and "0.00" with two to eight decimals, "2" with two, and text
// codes in the general form.
constexpr Solusaannot patkanSolut{.muutPelkkana = false,
                                  .neljaDesimaalia = false,
                                  .kahdeksanDesimaalia = true,
                                  .kaksiDesimaalia = true};
constexpr double leveysvara = 0.3;  // cm kept free right of the default widths

bool sivunAlussa()
{
    return tulostin().currentY() == 0;
}

// The font of a piece; the scale and the text background stay as the caller's job has them,
// but for the centimetres.
void patkanFontti(qint16 fonttikoko, const QString& fonttinimi)
{
    tulostin().setScaleMode(print::vbCentimeters);
    asetaFontti(fonttikoko, fonttinimi);
}

struct Patka {
    QString rutiini;
    bool otsikkoriviAlempana;  // the column-title line when the piece starts lower on a page
    bool mittarit;  // "Mittari_nnn" cells as their meter's name
    bool ensimmainenKokonaan;
};

void tulostaPatka(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                  const QString& sarakeotsikot, QString& leveydet, QString& muodot, const QString& varattu,
                  qint16 fonttikoko, const QString& fonttinimi, const Patka& patka)
{
    tulostaen(2045, moduuli, patka.rutiini, true, [&] {
        if (tulosteapu::tyhja(rs, otsikko)) return;
        patkanFontti(fonttikoko, fonttinimi);
        asetaMitat();
        leveydet = leveydetTaiOletus(rs, leveydet, leveysvara, dormant::paperille::leveyksienMaski);
        muodot = muodotTaiOletus(rs, muodot);
        const auto sivunOtsikko = [&] {
            se_RsPaperilleOtsikko(rs, otsikko, otsikko2, otsikko3, sarakeotsikot, leveydet, muodot, varattu,
                                  fonttikoko, fonttinimi);
        };
        const auto sivunAlku = dormant::paperille::sivunAlku(sivunOtsikko);
        if (sivunAlussa())
            sivunOtsikko();
        else if (patka.otsikkoriviAlempana)
            dormant::se_RsPaperilleOtsikkoRivi(rs, otsikko, otsikko2, otsikko3, sarakeotsikot, leveydet, muodot,
                                               varattu, fonttikoko, fonttinimi);
        vaadi(!tyoPeruttu());
        if (sivuTaynna()) vaihdaSivu(sivunAlku);

        const Rivisaannot rivit{.solut = patkanSolut,
                                .valuutanVaihto = false,
                                .erotusLihavoiden = true,
                                .mittarinNumeroPois = patka.mittarit,
                                .ensimmainenKokonaan = patka.ensimmainenKokonaan};
        tulostaRivit(rs, Sarakkeet{sarakeotsikot, leveydet, muodot}, rivit, nullptr, [&](bool) {
            if (sivuTaynna()) vaihdaSivu(sivunAlku);
        });
        tulostin().setCurrentY(tulostin().currentY() - rivivali());
    });
}

// ---- the grid ----

constexpr Sivumitat ruudukonMitat{.alareuna = 2.5, .vasenReuna = 1, .sarakevali = 0.2, .rivikerroin = 1.3};
constexpr double ruudukonAlaraja = 1.5;  // cm: the grid's page break test ignores the bottom margin
constexpr double ruudukonViivanNosto = 0.05;  // the closing rule stands this far above the next line

Sarakkeet ruudukonSarakkeet(const QString& sarakeotsikot, const QString& leveydet, const QString& muodot)
{
    return Sarakkeet{sarakeotsikot, leveydet, muodot, 0, mitat().sarakevali / 2};
}

// The column titles between two rules of the grid's width, in bold. Gives the y of the upper
// rule, where the vertical rules of the grid begin.
double ruudukonOtsikot(jet::Recordset& rs, const Sarakkeet& sarakkeet, double leveys, bool valuutanVaihto)
{
    print::Printer& p = tulostin();
    const bool lihava = p.fontBold();
    p.setFontBold(true);
    const double yla = p.currentY() + 0.1;
    tulostaSarakeotsikot(rs, sarakkeet,
                         Otsikkosaannot{.valuutanVaihto = valuutanVaihto, .viivanPituus = std::optional(leveys)});
    p.setFontBold(lihava);
    return yla;
}

double otsikkoriviIsTod(jet::Recordset& rs, const QString& sarakeotsikot, const QString& leveydet,
                        const QString& muodot, double leveys)
{
    double yla = 0;
    tulostaen(2931, moduuli, QStringLiteral("se_RsPaperilleOtsikkoRiviIsTod"), true, [&] {
        yla = ruudukonOtsikot(rs, ruudukonSarakkeet(sarakeotsikot, leveydet, muodot), leveys, false);
    });
    return yla;
}

double sivunOtsikkoIsTod(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                         const QString& sarakeotsikot, const QString& leveydet, const QString& muodot, double leveys)
{
    double yla = 0;
    tulostaen(2931, moduuli, QStringLiteral("se_RsPaperilleOtsikkoIsTod"), true, [&] {
        print::Printer& p = tulostin();
        const bool lihava = p.fontBold();
        p.setFontBold(true);
        asetaMitat(Sivumitat{.alareuna = 2.5, .vasenReuna = 1, .sarakevali = 0.2, .rivikerroin = 1.1});
        tulostaTulostuspaiva(gQYProjekti == QStringLiteral("QD"));
        tulostaOtsikkolohko(otsikko, true, otsikko2, otsikko3);
        yla = ruudukonOtsikot(rs, ruudukonSarakkeet(sarakeotsikot, leveydet, muodot), leveys, true);
        p.setFontBold(lihava);
    });
    return yla;
}

// Closes the grid of the page: the vertical rules from `yla` down to just above the current line
// and the closing rule there. The position stays on the current line.
void suljeRuudukko(jet::Recordset& rs, const Sarakkeet& sarakkeet, double yla, double leveys)
{
    print::Printer& p = tulostin();
    const double y = p.currentY();
    const double ala = y - ruudukonViivanNosto;
    const double vasen = mitat().vasenReuna;
    p.line(vasen, yla, vasen, ala);
    for (const Sarake& s : nakyvatSarakkeet(sarakkeet, rs.fieldCount())) {
        const double x = s.x + s.leveys + mitat().sarakevali;
        p.line(x, yla, x, ala);
    }
    p.line(vasen, ala, vasen + leveys, ala);
    p.setCurrentY(y);
}

// The top of a continuation page: the heading at the left, the page number at the right and a
// rule across the page.
void jatkosivunOtsikko(const QString& jatkootsikko, qint16 fonttikoko)
{
    print::Printer& p = tulostin();
    p.setFontSize(10);
    p.setCurrentY(1);
    p.setCurrentX(1);
    p.printText(jatkootsikko);
    tulostaOikeaanReunaan(QStringLiteral("Sivu ") + QString::number(p.page()), 19);
    p.printLine();
    p.line(0, p.currentY(), p.scaleWidth(), p.currentY());
    p.printLine();
    p.setFontSize(fonttikoko < 1 ? 10 : fonttikoko);
}

}  // namespace

namespace dormant {

void se_RsPaperillePatkaIlmanSummaa(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                    const QString& otsikko3, const QString& sarakeotsikot, QString& leveydet,
                                    QString& muodot, const QString& varattu, qint16 fonttikoko,
                                    const QString& fonttinimi, bool ensimmainenKokonaan)
{
    tulostaPatka(rs, otsikko, otsikko2, otsikko3, sarakeotsikot, leveydet, muodot, varattu, fonttikoko, fonttinimi,
                 Patka{QStringLiteral("se_RsPaperillePatka"), false, false, ensimmainenKokonaan});
}

void se_RsPaperillePatkaLukema(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                               const QString& otsikko3, const QString& sarakeotsikot, QString& leveydet,
                               QString& muodot, const QString& varattu, qint16 fonttikoko, const QString& fonttinimi)
{
    tulostaPatka(rs, otsikko, otsikko2, otsikko3, sarakeotsikot, leveydet, muodot, varattu, fonttikoko, fonttinimi,
                 Patka{QStringLiteral("se_RsPaperillePatkaLukema"), true, true, false});
}

void se_RsPaperilleOtsikkoRivi(jet::Recordset& rs, const QString& /*otsikko*/, const QString& /*otsikko2*/,
                               const QString& /*otsikko3*/, const QString& sarakeotsikot, const QString& leveydet,
                               const QString& muodot, const QString& /*varattu*/, qint16 /*fonttikoko*/,
                               const QString& /*fonttinimi*/)
{
    tulostaen(2031, moduuli, QStringLiteral("se_RsPaperilleOtsikkoRivi"), true, [&] {
        tulostaSarakeotsikot(rs, Sarakkeet{sarakeotsikot, leveydet, muodot}, Otsikkosaannot{.valuutanVaihto = false});
    });
}

void se_RsPaperillePatkaIsTod(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                              const QString& otsikko3, const QString& sarakeotsikot, QString& leveydet,
                              QString& muodot, double /*varaluku*/, qint16 fonttikoko, const QString& fonttinimi,
                              const QString& jatkootsikko)
{
    tulostaen(2945, moduuli, QStringLiteral("se_RsPaperillePatkaIsTod"), true, [&] {
        print::Printer& p = tulostin();
        patkanFontti(fonttikoko, fonttinimi);
        asetaMitat(ruudukonMitat);
        if (leveydet.isEmpty()) {
            const double kaytettava = p.orientation() == print::vbPRORPortrait ? 18 : 25.5;
            leveydet = oletusleveydet(rs, kaytettava, paperille::leveyksienMaski);
        }
        muodot = muodotTaiOletus(rs, muodot);
        const Sarakkeet sarakkeet = ruudukonSarakkeet(sarakeotsikot, leveydet, muodot);
        const double leveys = sarakkeidenLeveys(sarakkeet, rs.fieldCount());
        const auto otsikkorivi = [&] {
            const double yla = otsikkoriviIsTod(rs, sarakeotsikot, leveydet, muodot, leveys);
            vaadi(!tyoPeruttu());
            return yla;
        };

        double yla = sivunAlussa()
                       ? sivunOtsikkoIsTod(rs, otsikko, otsikko2, otsikko3, sarakeotsikot, leveydet, muodot, leveys)
                       : otsikkoriviIsTod(rs, sarakeotsikot, leveydet, muodot, leveys);
        vaadi(!tyoPeruttu());
        if (sivuTaynna(1, ruudukonAlaraja)) {
            p.newPage();
            se_TulostaSivunYlakulma();
            yla = otsikkorivi();
        }
        if (rs.recordCount() > 0) {
            const Rivisaannot rivit{.solut = patkanSolut,
                                    .valuutanVaihto = false,
                                    .erotusLihavoiden = true,
                                    .mittarinNumeroPois = true,
                                    .ruudukko = leveys};
            tulostaRivit(rs, sarakkeet, rivit, nullptr, [&](bool viimeinen) {
                if (viimeinen || !sivuTaynna(1, ruudukonAlaraja)) return;
                suljeRuudukko(rs, sarakkeet, yla, leveys);
                p.setCurrentX(2);
                p.printLine(QStringLiteral("jatkuu..."));
                p.newPage();
                se_TulostaSivunYlakulma();
                jatkosivunOtsikko(jatkootsikko, fonttikoko);
                yla = otsikkorivi();
            });
        }
        suljeRuudukko(rs, sarakkeet, yla, leveys);
        p.setCurrentY(p.currentY() - rivivali());
    });
}

void se_RsPaperilleOtsikkoIsTod(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                const QString& otsikko3, const QString& sarakeotsikot, const QString& leveydet,
                                const QString& muodot, double /*varaluku*/, qint16 /*fonttikoko*/,
                                const QString& /*fonttinimi*/, double ruudukonLeveys)
{
    sivunOtsikkoIsTod(rs, otsikko, otsikko2, otsikko3, sarakeotsikot, leveydet, muodot, ruudukonLeveys);
}

void se_RsPaperilleOtsikkoRiviIsTod(jet::Recordset& rs, const QString& /*otsikko*/, const QString& /*otsikko2*/,
                                    const QString& /*otsikko3*/, const QString& sarakeotsikot, const QString& leveydet,
                                    const QString& muodot, double /*varaluku*/, qint16 /*fonttikoko*/,
                                    const QString& /*fonttinimi*/, double ruudukonLeveys)
{
    otsikkoriviIsTod(rs, sarakeotsikot, leveydet, muodot, ruudukonLeveys);
}

}  // namespace dormant
