// The strip printer (one block of a longer job) and the own-layout printer.
#include "common/euro.h"

#include "common/euro_internal.h"
#include "common/tekstit.h"
#include "common/tulosteapu.h"
#include "common/zorivuduru2.h"
#include "platform/jet/recordset.h"
#include "platform/print/printers.h"

using namespace paperi;

namespace {

constexpr int omiaSarakkeita = 10;
// A test print stops after this many records.
constexpr int testitulosteenRiveja = 17;

}  // namespace

// Prints one block from the current position of a page already in use. It neither starts nor ends
// the document, so the caller must do both around its blocks.
void se_RsPaperillePatka(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                         const QString& sarakeotsikot, const QString& leveydet, const QString& muodot,
                         const QString& varattu, qint16 fonttikoko, const QString& fonttinimi)
{
    tulostaen(2045, QStringLiteral("euro"), QStringLiteral("se_RsPaperillePatka"), true, [&] {
        // An empty recordset leaves no trace in the job, not even a heading.
        if (rs.recordCount() == 0) return;
        asetaFontti(fonttikoko, fonttinimi);
        const QString oletusmuodot = muodotTaiOletus(rs, muodot);
        const Sarakkeet sarakkeet{
            sarakeotsikot, leveydetTarpeenMukaan(rs, leveydet, Sisalto{sarakeotsikot, oletusmuodot, yleisetSolut}),
            oletusmuodot};
        const auto lohkonOtsikko = [&] {
            se_RsPaperilleOtsikkoKvo(rs, otsikko, otsikko2, otsikko3, sarakeotsikot, sarakkeet.leveydet,
                                     sarakkeet.muodot, varattu, fonttikoko, fonttinimi);
        };
        // A continuation page repeats the block's own heading, with the vertical position set to 1
        // first.
        const auto jatkosivulle = [&] {
            tulostin().setCurrentY(1);
            lohkonOtsikko();
        };
        lohkonOtsikko();
        vaadi(!tyoPeruttu());
        // The heading alone may have filled the page when the block began far down, so this is
        // checked before the first row too.
        if (sivuTaynna()) vaihdaSivu(jatkosivulle);

        const Rivisaannot saannot{.solut = yleisetSolut, .valuutanVaihto = false, .erotusLihavoiden = true};
        // One sum for each field, starting from zero; tulostaRivit is handed the list to fill, and
        // the sum row below prints it.
        QList<double> summat(rs.fieldCount(), 0.0);
        tulostaRivit(rs, sarakkeet, saannot, &summat, [&](bool) {
            if (sivuTaynna()) vaihdaSivu(jatkosivulle);
        });
        // Keeps room for two lines for the sum row. If a page change is needed here, the new page
        // gets the full page heading instead of the block heading used above.
        ennenLoppua(2, [&] {
            se_RsPaperilleOtsikko(rs, otsikko, otsikko2, otsikko3, sarakeotsikot, sarakkeet.leveydet, sarakkeet.muodot,
                                  varattu, fonttikoko, fonttinimi);
        });
        tulostaSummarivi(rs.fieldCount(), sarakkeet, yleisetSolut, summat, Summatapa::Leikaten);
        // Leaves two line heights after the sums, so that whatever the caller prints next starts
        // clear of this block.
        tulostin().setCurrentY(tulostin().currentY() + 2 * rivivali());
    });
}

void se_RsOmaPaperilleOtsikko(jet::Recordset& rs, const QString& paaotsikko, const QString& otsikko2,
                              const QString& otsikko3, const QString& sarakeotsikot, const QString& leveydet,
                              const QString& muodot, const QString& /*tapa*/, qint16 /*fonttikoko*/,
                              const QString& /*fonttinimi*/)
{
    tulostaen(2113, QStringLiteral("euro"), QStringLiteral("se_RsOmaPaperilleOtsikko"), false, [&] {
        tulostaOtsikkolohko(paaotsikko, true, otsikko2, otsikko3);
        tulostaSarakeotsikot(rs, Sarakkeet{sarakeotsikot, leveydet, muodot}, Otsikkosaannot{.sellaisinaan = true});
    });
}

namespace {

// One record in the own layout: columns 1 to 10 by field name; a column without a field keeps
// its room empty.
void tulostaOmaTietue(jet::Recordset& rs, const QString& kentat, const Sarakkeet& sarakkeet, QList<double>& summat)
{
    for (const Sarake& s : nakyvatSarakkeet(sarakkeet, omiaSarakkeita)) {
        // Field names are matched to columns by position: with "Pvm;;Summa" column 2 has no field
        // and is skipped, while column 3 still prints at its own place, because the x position
        // comes from the column layout.
        const QString kentta = fe_Kentta(kentat, s.n, QStringLiteral(";"));
        if (kentta.isEmpty()) continue;
        const Solu c = solu(rs.value(kentta), s.muoto, yleisetSolut);
        // Column numbers start at 1 and the list at 0, so column 3 adds to summat[2]. Cells that
        // carry no summable value leave the sum alone.
        if (c.summaan) summat[s.n - 1] += *c.summaan;
        // Only the horizontal position is set here, so the cells of a record share one line; the
        // caller moves down afterwards.
        tulostin().setCurrentX(solunX(c.teksti, c.oikealle, s.x, s.leveys));
        vaadi(se_se_TulostaSaraanMahtuen(c.teksti, s.leveys));
    }
}

}  // namespace

void se_RsOmaPaperille(jet::Recordset& rs, const QString& paaotsikko, const QString& otsikko2, const QString& otsikko3,
                       const QString& kentat, const QString& sarakeotsikot, const QString& leveydet,
                       const QString& muodot, const QString& tapa, qint16 fonttikoko, const QString& fonttinimi)
{
    tulostaen(2112, QStringLiteral("euro"), QStringLiteral("se_RsOmaPaperille"), false, [&] {
        if (tulosteapu::tyhja(rs, paaotsikko)) return;
        if (!fe_AloitaTulostus()) return;
        aloitaSivut(fonttikoko, fonttinimi);
        const Sarakkeet sarakkeet{sarakeotsikot, leveydetTaiOletus(rs, leveydet), muodotTaiOletus(rs, muodot)};
        const auto otsikoi = [&] {
            se_RsOmaPaperilleOtsikko(rs, paaotsikko, otsikko2, otsikko3, sarakeotsikot, sarakkeet.leveydet,
                                     sarakkeet.muodot, tapa, fonttikoko, fonttinimi);
        };
        otsikoi();
        vaadi(!tyoPeruttu());

        const bool testituloste = tapa == QStringLiteral("testituloste");
        QList<double> summat(omiaSarakkeita, 0.0);
        int tietueita = 0;
        // The loop header has no step: the move to the next record is made in the body, before the
        // page check, so a heading printed there finds the recordset already past the printed
        // record.
        for (rs.moveFirst(); !rs.eof();) {
            ++tietueita;
            tulostaOmaTietue(rs, kentat, sarakkeet, summat);
            rs.moveNext();
            tulostin().setCurrentY(tulostin().currentY() + rivivali());
            // Leaves before the page check, and the sums then cover just the records printed so
            // far.
            if (testituloste && tietueita == testitulosteenRiveja) break;
            if (sivuTaynna()) vaihdaSivu(otsikoi);
        }
        ennenLoppua(2, otsikoi);
        tulostaSummarivi(omiaSarakkeita, sarakkeet, yleisetSolut, summat, Summatapa::Leikaten);
        lopetaTyo({});
    });
}
