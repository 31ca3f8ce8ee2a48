#pragma once
// The paper printers. Every report, list and journal that goes on paper is a recordset laid
// out as a paged table in centimetres on the current printer (platform/print): page header,
// one line per record cut to its columns, a totals line and a page footer. The column
// layout is three ";"-lists (titles, widths in cm, format codes), one item per field.
//
// The small drawing routines (se_Print, PaperilleViiva and the cell prints) report their own
// failure, cancel the job and return false, so that their caller stops instead of drawing on.
#include "platform/print/printer.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <memory>
#include <optional>

namespace jet {
class Recordset;
}
namespace ui {
class DataControl;
class RecordsetModel;
}  // namespace ui

// Recordset printer.
void se_RsPaperilleVakio(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                         const QString& sarakeotsikot, const QString& leveydet, const QString& muodot,
                         const QString& varattu, qint16 fonttikoko, const QString& fonttinimi,
                         bool eiIlmoitusta = false, bool vaakaan = false);
void se_RsPaperille(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                    const QString& loppurivi1, const QString& loppurivi2, const QString& loppurivi3,
                    const QString& sarakeotsikot, const QString& leveydet, const QString& muodot,
                    const QString& varattu, qint16 fonttikoko, const QString& fonttinimi, bool eiIlmoitusta = false,
                    bool vaakaan = false, bool tyoAloitettu = false);
void se_RsPaperilleOtsikko(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                           const QString& sarakeotsikot, const QString& leveydet, const QString& muodot,
                           const QString& varattu, qint16 fonttikoko, const QString& fonttinimi,
                           bool eiYritysta = false);
void se_RsPaperilleOtsikkoKvo(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                              const QString& otsikko3, const QString& sarakeotsikot, const QString& leveydet,
                              const QString& muodot, const QString& varattu, qint16 fonttikoko,
                              const QString& fonttinimi);
void se_RsPaperilleFooter();
// What a new page of a table printer begins with at its top right corner: for the program code QB
// the print date and the business ID, unless the company's print-date settings switch them off;
// nothing for the other program codes. The position stays where it was. Traps nothing.
void se_TulostaSivunYlakulma();
bool PaperilleViiva(double x, std::optional<double> pituus = std::nullopt);
bool se_Print(const QString& teksti);
// A cell: the value cut to the column width at the current position; the first also turns
// " mk" into " €" when the company's currency is not the mark.
bool se_se_TulostaSaraanMahtuen(const QVariant& arvo, double leveys);
bool se_TulostaSaraanMahtuen(const QVariant& arvo, double leveys);
void se_ValitseTulostinNimella(const QString& laitenimi);
// The journal preview: the journal shown modally; gPeruttu is false afterwards only when the
// user chose to print it.
void se_RsRuudullePvk(std::shared_ptr<jet::Recordset> rs, bool eiIlmoitusta = false);

// Strip, own-layout and text-block printers, Code 39.
void se_RsPaperillePatka(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                         const QString& sarakeotsikot, const QString& leveydet, const QString& muodot,
                         const QString& varattu, qint16 fonttikoko, const QString& fonttinimi);
void se_RsOmaPaperille(jet::Recordset& rs, const QString& paaotsikko, const QString& otsikko2, const QString& otsikko3,
                       const QString& kentat, const QString& sarakeotsikot, const QString& leveydet,
                       const QString& muodot, const QString& tapa, qint16 fonttikoko, const QString& fonttinimi);
void se_RsOmaPaperilleOtsikko(jet::Recordset& rs, const QString& paaotsikko, const QString& otsikko2,
                              const QString& otsikko3, const QString& sarakeotsikot, const QString& leveydet,
                              const QString& muodot, const QString& tapa, qint16 fonttikoko, const QString& fonttinimi);
// Prints a multi-line text word-wrapped as one print job, in Times New Roman 12 unless the
// caller prints in a font of its own. Traps nothing: a failure throws.
void se_TulostaTekstiRivitettyna(const QString& teksti);
void se_TulostaTekstiRivitettyna(const QString& teksti, const print::Font& fontti);
// The Code 39 module pattern ("1" black, "0" white) of "*" + text + "*".
QString fe_Koodi39Kuvio(const QString& teksti);
void se_TulostaViivakoodi39(const QString& teksti);

// Journal printer.
void se_RsPaperilleSuorPvk(qint16 etumerkki, const QString& tilinSelite, const QString& tili, const QString& kanta,
                           const QString& taulu, jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                           const QString& otsikko3, const QString& sarakeotsikot, const QString& leveydet,
                           const QString& muodot, const QString& varattu, qint16 fonttikoko, const QString& fonttinimi);
void se_RsPaperilleSuorPvkQe(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                             const QString& otsikko3, const QString& sarakeotsikot, const QString& leveydet,
                             const QString& muodot, const QString& varattu, qint16 fonttikoko,
                             const QString& fonttinimi);

// Database maintenance: rebuilding a damaged database, deleting a company folder, and the
// whole-table changes of the register's replace window and the journals.
// Rebuilds the source into a new target file, table by table, keeping every row that can still
// be read; rows that cannot be read are counted and told. Tables "MSys…" and "zz…" stay out.
void se_PelastaTietokanta(const QString& lahde, const QString& kohde);
// Rebuilds the database beside itself and puts the new file in its place only when the rebuild
// is complete; the original stays beside it as a numbered ".bak". Traps nothing.
void se_PelastaTietokantaPaikallaan(const QString& tietokanta);
// Deletes a company folder of the data root after two questions, and tells the outcome.
void se_PoistaYritys(const QString& nimi, const QString& kansio);
// Removes an empty folder; false on any failure.
bool fe_PoistaHakemisto(const QString& kansio);
// Appends a copy of the source's current row to the target, field by field in order.
void kopioiRivi(const jet::Recordset& lahde, jet::Recordset& kohde);
// Makes every negative "summa" positive with "debet" and "kredit" swapped.
void se_RsKaannaDKJosSummaNeg(jet::Recordset& rs);
// Sets the field to the new value in every row where it holds the old one (and, for an empty old
// value, where it is empty). The typed values never become part of the statement's syntax.
void se_RsMuutaString(const QString& tietokanta, const QString& taulu, const QString& kentta, const QString& vanha,
                      const QString& uusi);
void se_RsMuutaDate(const QString& tietokanta, const QString& taulu, const QString& kentta, const QString& vanha,
                    const QString& uusi);
void se_RsMuutaInteger(const QString& tietokanta, const QString& taulu, const QString& kentta, const QString& vanha,
                       const QString& uusi);
void se_RsMuutaDouble(const QString& tietokanta, const QString& taulu, const QString& kentta, const QString& vanha,
                      const QString& uusi);
// Lets the user choose a field and shows the data control's rows ordered by it.
void se_aakkostaRs(ui::DataControl& data);
// Whether the grid over the model stands on its line for a new record: its current row (-1 for
// none) is its last row and the recordset's current record is its last one, or the recordset has
// no current record.
bool fp_OllaanLisaysrivillaTrueDBG(const ui::RecordsetModel& data, int grdRivi);
// A counter field's attribute bits: fixed size, auto-increment and updatable.
bool fe_OnkoAutonumerokentta(int attribuutit);
// se_PalautaTauluAakkostettuna without a second sort field.
void se_PalautaTauluAakkostettunaOletus(const QString& tietokanta, const QString& kohdetaulu, const QString& lahdetaulu,
                                        const QString& kentta, const QString& jarjestys);
