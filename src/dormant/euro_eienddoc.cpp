// Tables with totals printed into a job that their caller starts and ends, so that several
// tables, or a table and other text, share one page sequence.
#include "dormant/euro_paperille.h"

#include "common/euro.h"
#include "common/euro_internal.h"
#include "dormant/euro_paperille_internal.h"
#include "platform/jet/recordset.h"
#include "platform/print/printer.h"

using namespace paperi;
using dormant::paperille::moduuli;

namespace {

// Numbers with two to eight decimals, text codes in the general form, the "." total as Str.
constexpr Solusaannot tyonSolut{.muutPelkkana = false, .neljaDesimaalia = false, .kahdeksanDesimaalia = true,
                                .strMuoto = true};
constexpr double leveysvara = 0.3;  // cm kept free right of the default widths

// What sets the two public tables apart: the routine name for the error report, the bottom margin
// in centimetres and whether a dashed line goes above the totals.
struct Tyotaulukko {
    QString rutiini;
    double alareuna;
    bool katkoviivaSummienYlla;
};

// The common body of both tables. The widths and formats are in-out: an empty one is filled from
// the recordset, and the caller gets back what was used, so a following table can be given the
// same columns.
void tulostaTyohon(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                   const QString& sarakeotsikot, QString& leveydet, QString& muodot, const QString& varattu,
                   qint16 fonttikoko, const QString& fonttinimi, qint16 tapa, const Tyotaulukko& taulukko)
{
    // Both entry points come here with the number 2046, so the routine name is what tells them
    // apart.
    tulostaen(2046, moduuli, taulukko.rutiini, true, [&] {
        // Set before the margins and widths, since the numbers given from here on are centimetres.
        tulostin().setScaleMode(print::vbCentimeters);
        asetaFontti(fonttikoko, fonttinimi);
        asetaMitat(Sivumitat{.alareuna = taulukko.alareuna});
        // Has to come before the header is printed: otsikoi holds these strings by reference and
        // passes them on unfilled if it runs earlier.
        leveydet = leveydetTaiOletus(rs, leveydet, leveysvara, dormant::paperille::leveyksienMaski);
        muodot = muodotTaiOletus(rs, muodot);
        // Handed over twice below, as the table's header and inside the page start.
        const auto otsikoi = [&] {
            dormant::se_RsPaperilleOtsikkoEiEnddoc(rs, otsikko, otsikko2, otsikko3, sarakeotsikot, leveydet, muodot,
                                                   varattu, fonttikoko, fonttinimi);
        };
        // tapa packs two switches: 1 sets mittarinNimi, 2 sets nollarivitPois, 3 sets both, and
        // another value such as 0 sets neither.
        const Rivisaannot rivit{.solut = tyonSolut,
                                .valuutanVaihto = false,
                                .mittarinNimi = tapa == 1 || tapa == 3,
                                .nollarivitPois = tapa == 2 || tapa == 3};
        // The rows, the totals and the page changes are left to tulostaTaulukko. Nothing here
        // starts or ends the job.
        tulostaTaulukko(rs, Taulukko{Sarakkeet{sarakeotsikot, leveydet, muodot}, rivit,
                                     Summatapa::LeikatenIlmanVaihtoa, taulukko.katkoviivaSummienYlla, otsikoi,
                                     dormant::paperille::sivunAlku(otsikoi)});
    });
}

}  // namespace

namespace dormant {

// A missing tapa counts as 0, so both of its switches stay off. The bottom margin is 2 cm and the
// totals get no dashed line.
void se_RsPaperilleEiEnddoc(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                            const QString& otsikko3, const QString& sarakeotsikot, QString& leveydet, QString& muodot,
                            const QString& varattu, qint16 fonttikoko, const QString& fonttinimi,
                            std::optional<qint16> tapa)
{
    tulostaTyohon(rs, otsikko, otsikko2, otsikko3, sarakeotsikot, leveydet, muodot, varattu, fonttikoko, fonttinimi,
                  tapa.value_or(0), Tyotaulukko{QStringLiteral("se_RsPaperilleEiEnddoc"), 2, false});
}

// Takes no tapa and runs with 0. It keeps 2.5 cm free at the bottom and asks for the dashed line
// above the totals.
void se_RsPaperilleEiEnddocQek(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                               const QString& otsikko3, const QString& sarakeotsikot, QString& leveydet,
                               QString& muodot, const QString& varattu, qint16 fonttikoko, const QString& fonttinimi)
{
    tulostaTyohon(rs, otsikko, otsikko2, otsikko3, sarakeotsikot, leveydet, muodot, varattu, fonttikoko, fonttinimi,
                  0, Tyotaulukko{QStringLiteral("se_RsPaperilleEiEnddocQek"), 2.5, true});
}

// Uses the widths and formats as given and sets neither scale, font nor margins, so the caller
// must have done all that first, as tulostaTyohon does. The reserved and font parameters have no
// effect.
void se_RsPaperilleOtsikkoEiEnddoc(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                   const QString& otsikko3, const QString& sarakeotsikot, const QString& leveydet,
                                   const QString& muodot, const QString& /*varattu*/, qint16 /*fonttikoko*/,
                                   const QString& /*fonttinimi*/)
{
    tulostaen(2047, moduuli, QStringLiteral("se_RsPaperilleOtsikkoEiEnddoc"), true, [&] {
        se_TulostaPvmJaRaha();
        // Checked after the date and money line and before the titles, so that a cancelled job is
        // noticed at the start of the header.
        vaadi(!tyoPeruttu());
        print::Printer& p = tulostin();
        // At the top of a page the header starts at 1 cm; after other output, right there.
        if (p.currentY() == 0) p.setCurrentY(1);
        // The left margin comes from the latest asetaMitat call.
        p.setCurrentX(mitat().vasenReuna);
        tulostaPaaotsikko(otsikko);
        p.printLine();
        tulostaAlaotsikot(otsikko2, otsikko3);
        tulostaSarakeotsikot(rs, Sarakkeet{sarakeotsikot, leveydet, muodot}, Otsikkosaannot{.valuutanVaihto = false});
    });
}

// Unlike the header above, this one sets scale, font and margins itself and fills in empty widths
// and formats for the caller. The three titles are not printed, just the column headings and a
// line below them.
void se_RsPaperilleOtsikkoEiEnddocQek(jet::Recordset& rs, const QString& /*otsikko*/, const QString& /*otsikko2*/,
                                      const QString& /*otsikko3*/, const QString& sarakeotsikot, QString& leveydet,
                                      QString& muodot, const QString& /*varattu*/, qint16 fonttikoko,
                                      const QString& fonttinimi)
{
    tulostaen(2047, moduuli, QStringLiteral("se_RsPaperilleOtsikkoEiEnddocQek"), true, [&] {
        se_TulostaPvmJaRaha();
        vaadi(!tyoPeruttu());
        tulostin().setScaleMode(print::vbCentimeters);
        asetaFontti(fonttikoko, fonttinimi);
        // Called without values, so the default margins hold here, not the 2 or 2.5 cm bottom of
        // the tables.
        asetaMitat();
        leveydet = leveydetTaiOletus(rs, leveydet, leveysvara, paperille::leveyksienMaski);
        muodot = muodotTaiOletus(rs, muodot);
        tulostaOtsikkotekstit(rs, Sarakkeet{sarakeotsikot, leveydet, muodot}, Otsikkosaannot{.valuutanVaihto = false});
        constexpr double viivanAlku = 1;
        vaadi(PaperilleViiva(viivanAlku));
    });
}

// Gives callers outside the printing code the dashed line, with the success flag passed back
// unchanged.
bool PaperilleKatkoviiva(double x, std::optional<double> pituus)
{
    return katkoviiva(x, pituus);
}

}  // namespace dormant
