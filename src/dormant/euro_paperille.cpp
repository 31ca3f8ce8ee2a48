// The tables that print in a job of their own, and the page header variants.
#include "dormant/euro_paperille.h"

#include "common/euro.h"
#include "common/euro_internal.h"
#include "common/tulosteapu.h"
#include "common/zorivuduru2.h"
#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "dormant/euro_paperille_internal.h"
#include "platform/jet/recordset.h"
#include "platform/print/printer.h"

using namespace paperi;
using dormant::paperille::moduuli;

namespace {

// The cells of the plain tables: the live printer's rules without "0.00##", and plain numbers
// and the "." total in the Str form.
constexpr Solusaannot taulukonSolut{.neljaDesimaalia = false, .strMuoto = true};
// The table and its page header both hand this value to Sarakkeet; if they differed, the titles
// would stand off their columns. A column that would start at 5 cm after a right-aligned one
// starts at 5.3 cm.
constexpr double valistys = 0.3;  // cm after a right-aligned column

// What a plain table does before its page header: the job, the font and geometry, the lists.
bool aloitaTaulukko(jet::Recordset& rs, QString& leveydet, QString& muodot, qint16 fonttikoko,
                    const QString& fonttinimi)
{
    // When the job does not start, the lists are still as the caller passed them, and the caller
    // must return without reaching lopetaTyo.
    if (!fe_AloitaTulostus()) return false;
    aloitaSivut(fonttikoko, fonttinimi);
    asetaMitat();
    // Both parameters refer to the printing function's own arguments, so a list made here is what
    // the page header and the rows then use, and it goes back to that function's caller as well.
    leveydet = leveydetTaiOletus(rs, leveydet);
    muodot = muodotTaiOletus(rs, muodot);
    return true;
}

// After the title: an empty line, the company name, the subtitles and an empty line.
void yritysJaAlaotsikot(const QString& otsikko2, const QString& otsikko3)
{
    tulostin().printLine();
    vaadi(se_Print(gYrityksenNimi));
    tulostaAlaotsikot(otsikko2, otsikko3);
    tulostin().printLine();
}

// Reads one setting from a file in the data root. The name is joined to gJuurenPolku with no
// separator between them, so that path must already end in one.
QString juuriasetus(const QString& tiedosto, const QString& avain)
{
    return fe_LueAsetus(gJuurenPolku + tiedosto, QString(), avain);
}

}  // namespace

namespace dormant {

void se_RsPaperillePerus(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                         const QString& loppurivi1, const QString& loppurivi2, const QString& loppurivi3,
                         const QString& sarakeotsikot, QString& leveydet, QString& muodot, const QString& varattu,
                         qint16 fonttikoko, const QString& fonttinimi, bool eiYritysta)
{
    tulostaen(2029, moduuli, QStringLiteral("se_RsPaperille"), true, [&] {
        // The count is tested before the job is started, so an empty recordset opens no job and
        // leaves the width and format lists unfilled.
        if (rs.recordCount() == 0) return;
        if (!aloitaTaulukko(rs, leveydet, muodot, fonttikoko, fonttinimi)) return;
        // Captures by reference, so every page header reads the lists as aloitaTaulukko filled
        // them. It is handed over twice below: bare, and wrapped by sivunAlku, which prints the
        // corner header first on a page after a break.
        const auto otsikoi = [&] {
            se_RsPaperilleOtsikko(rs, otsikko, otsikko2, otsikko3, sarakeotsikot, leveydet, muodot, varattu,
                                  fonttikoko, fonttinimi, eiYritysta);
        };
        tulostaTaulukko(rs, Taulukko{Sarakkeet{sarakeotsikot, leveydet, muodot}, Rivisaannot{.solut = taulukonSolut},
                                     Summatapa::Leikaten, false, otsikoi, paperille::sivunAlku(otsikoi)});
        lopetaTyo({loppurivi1, loppurivi2, loppurivi3});
    });
}

// Passes its arguments on with the three closing lines left empty. The width and format lists go
// through by reference, so defaults made further down reach this function's caller too.
void se_RsPaperillePerusVakio(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                              const QString& otsikko3, const QString& sarakeotsikot, QString& leveydet,
                              QString& muodot, const QString& varattu, qint16 fonttikoko, const QString& fonttinimi,
                              bool eiYritysta)
{
    se_RsPaperillePerus(rs, otsikko, otsikko2, otsikko3, QString(), QString(), QString(), sarakeotsikot, leveydet,
                        muodot, varattu, fonttikoko, fonttinimi, eiYritysta);
}

// The lists are const here, so default widths and formats are not given back to the caller, unlike
// in the two functions above.
void se_RsPaperilleLoppurivilla(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                const QString& otsikko3, const QString& sarakeotsikot, const QString& leveydet,
                                const QString& muodot, const QString& varattu, qint16 fonttikoko,
                                const QString& fonttinimi, const QString& loppurivi, bool eiIlmoitusta, bool vaakaan)
{
    // The closing line goes into the third of the three slots, ahead of the column titles. The
    // neighbouring arguments are all strings, so the compiler would not notice two of them
    // changing places.
    se_RsPaperille(rs, otsikko, otsikko2, otsikko3, QString(), QString(), loppurivi, sarakeotsikot, leveydet, muodot,
                   varattu, fonttikoko, fonttinimi, eiIlmoitusta, vaakaan);
}

void se_RsPaperilleQnpEriPvk(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                             const QString& otsikko3, const QString& loppurivi1, const QString& loppurivi2,
                             const QString& loppurivi3, const QString& sarakeotsikot, QString& leveydet,
                             QString& muodot, const QString& varattu, qint16 fonttikoko, const QString& fonttinimi,
                             bool eiIlmoitusta)
{
    tulostaen(2029, moduuli, QStringLiteral("se_RsPaperilleQnpEriPvk"), true, [&] {
        // The flag is turned round on the way: the default eiIlmoitusta = false hands true to
        // tyhja. The test comes before aloitaTaulukko, so leaving here starts no job.
        if (tulosteapu::tyhja(rs, QStringLiteral("Tulostus ruudulle"), !eiIlmoitusta)) return;
        if (!aloitaTaulukko(rs, leveydet, muodot, fonttikoko, fonttinimi)) return;
        // The spaced header has to be used with this table, because the plain one builds its
        // columns without valistys.
        const auto otsikoi = [&] {
            se_RsPaperilleOtsikkoValistaen(rs, otsikko, otsikko2, otsikko3, sarakeotsikot, leveydet, muodot, varattu,
                                           fonttikoko, fonttinimi);
        };
        const Rivisaannot rivit{.solut = taulukonSolut, .erotinrivit = true};
        tulostaTaulukko(rs, Taulukko{Sarakkeet{sarakeotsikot, leveydet, muodot, valistys}, rivit, Summatapa::Leikaten,
                                     false, otsikoi, paperille::sivunAlku(otsikoi)});
        lopetaTyo({loppurivi1, loppurivi2, loppurivi3});
    });
}

// The font arguments are ignored and the text comes out in the font already in force. The lists
// are used as given with no defaults made here, so the caller fills them first.
void se_RsPaperilleOtsikkoValistaen(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                    const QString& otsikko3, const QString& sarakeotsikot, const QString& leveydet,
                                    const QString& muodot, const QString& /*varattu*/, qint16 /*fonttikoko*/,
                                    const QString& /*fonttinimi*/)
{
    tulostaen(2031, moduuli, QStringLiteral("se_RsPaperilleOtsikko"), true, [&] {
        asetaMitat();
        tulostaTulostuspaiva(false);
        tulostaOtsikkolohko(otsikko, true, otsikko2, otsikko3);
        tulostaSarakeotsikot(rs, Sarakkeet{sarakeotsikot, leveydet, muodot, valistys});
    });
}

// The two lines are independent of each other. With both on, the date is at y = 1 cm and the
// currency one line below; with the date off, nothing has moved the position and the currency line
// takes y = 1 cm itself.
void se_TulostaPvmJaRaha()
{
    // A failure of the corner lines is told, and the page goes on without them.
    trapped(8642, "euro", "se_TulostaPvmJaRaha", [] {
        constexpr double oikeaReuna = 19;
        print::Printer& p = tulostin();
        const double x = p.currentX();
        const double y = p.currentY();
        const double koko = p.fontSize();
        const bool lihava = p.fontBold();
        p.setCurrentX(10);
        p.setCurrentY(1);
        // The comparison is exact and case-sensitive, so "true", "1" or an empty value leaves the
        // line out.
        const QString kylla = QStringLiteral("True");
        if (juuriasetus(QStringLiteral("tulpvm.oma"), QStringLiteral("optKylla")) == kylla) {
            // The date is the text stored in the settings file, printed as it stands; the clock is
            // not read here.
            tulostaOikeaanReunaan(QStringLiteral("Tulostettu ")
                                      + juuriasetus(QStringLiteral("tulpvm.oma"), QStringLiteral("txtTulostuspaiva")),
                                  oikeaReuna);
            p.printLine();
        }
        if (juuriasetus(QStringLiteral("tulraha.oma"), QStringLiteral("optKylla")) == kylla) {
            // Only the exact text "mk" gives the mk line; any other unit, an empty one included,
            // is printed as euro.
            tulostaOikeaanReunaan(gRahayksikko != QStringLiteral("mk") ? QStringLiteral("Rahayksikkö = euro")
                                                                      : QStringLiteral("Rahayksikkö = mk"),
                                  oikeaReuna);
            p.printLine();
        }
        p.setFontSize(koko);
        p.setFontBold(lihava);
        // Going back to the saved position undoes the line feeds above, so a header that follows
        // starts where its caller had left off.
        p.setCurrentX(x);
        p.setCurrentY(y);
    });
}

void se_RsPaperilleOtsikkoPvmRaha(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                  const QString& otsikko3, const QString& sarakeotsikot, QString& leveydet,
                                  const QString& muodot, const QString& /*varattu*/, qint16 fonttikoko,
                                  const QString& fonttinimi)
{
    tulostaen(2031, moduuli, QStringLiteral("se_RsPaperilleOtsikko"), true, [&] {
        se_TulostaPvmJaRaha();
        // The corner lines trap their own failures and return normally, so a cancelled job has to
        // be asked about here before the header goes on.
        vaadi(!tyoPeruttu());
        asetaMitat();
        // The zero keeps no space free to the right of default widths, where the pieces keep 0.3
        // cm. The result is written back to the caller, while the formats are used as passed.
        leveydet = leveydetTaiOletus(rs, leveydet, 0, paperille::leveyksienMaski);
        asetaFontti(fonttikoko, fonttinimi);
        // Just x is set; y stays on the current line, so this header can begin partway down a
        // page.
        tulostin().setCurrentX(mitat().vasenReuna);
        tulostaPaaotsikko(otsikko);
        yritysJaAlaotsikot(otsikko2, otsikko3);
        tulostaSarakeotsikot(rs, Sarakkeet{sarakeotsikot, leveydet, muodot},
                             Otsikkosaannot{.valuutanVaihto = false, .kaksiOikealle = true});
    });
}

void se_PaperilleOtsikko(const QString& otsikko, const QString& otsikko2, const QString& otsikko3, const QString&,
                         const QString&, const QString&, const QString&, qint16, const QString&)
{
    tulostaen(2031, moduuli, QStringLiteral("se_PaperilleOtsikko"), false, [&] {
        asetaMitat();
        tulostaTulostuspaiva(false);
        // Sets y after the print date, so the title starts at 1 cm wherever that left the
        // position.
        tulostin().setCurrentY(1);
        tulostin().setCurrentX(mitat().vasenReuna);
        tulostaPaaotsikko(otsikko);
        yritysJaAlaotsikot(otsikko2, otsikko3);
        // This rule closes the block, since no column titles follow to bring their own.
        otsikkoviiva();
    });
}

}  // namespace dormant
