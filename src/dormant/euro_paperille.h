#pragma once
// The family's further recordset printers: tables with totals in a job of their own, tables and
// pieces printed into a job that their caller owns, a ruled grid that goes on over pages, and
// records printed one under the other as label and value lines. They lay out the same column
// specification as the live recordset printer (three ";"-lists: titles, widths in cm, format
// codes) and draw through the same shared routines; each is that printer with other options.
//
// Column widths and formats passed as references are in-out: an empty list is replaced by the
// list the printer made for the recordset.
#include <QString>
#include <QtGlobal>
#include <optional>

namespace jet {
class Recordset;
}

namespace dormant {

// ---- tables in a job of their own ----

// A paged table: page header, one line per record, the totals line, up to three closing lines
// and the footer. An empty recordset prints nothing and says nothing. With `eiYritysta` the
// pages leave out the company name.
void se_RsPaperillePerus(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                         const QString& loppurivi1, const QString& loppurivi2, const QString& loppurivi3,
                         const QString& sarakeotsikot, QString& leveydet, QString& muodot, const QString& varattu,
                         qint16 fonttikoko, const QString& fonttinimi, bool eiYritysta = false);
void se_RsPaperillePerusVakio(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                              const QString& otsikko3, const QString& sarakeotsikot, QString& leveydet,
                              QString& muodot, const QString& varattu, qint16 fonttikoko, const QString& fonttinimi,
                              bool eiYritysta = false);
// The live recordset printer with one closing line, which may be its count keyword.
void se_RsPaperilleLoppurivilla(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                const QString& otsikko3, const QString& sarakeotsikot, const QString& leveydet,
                                const QString& muodot, const QString& varattu, qint16 fonttikoko,
                                const QString& fonttinimi, const QString& loppurivi, bool eiIlmoitusta = false,
                                bool vaakaan = false);

// A table of groups that the caller has parted with separator rows: a cell beginning "-----"
// is a rule over its column in a row a fifth of a line high, and a column after a right-aligned
// one stands 0.3 cm further right so that its text does not touch the numbers.
void se_RsPaperilleQnpEriPvk(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                             const QString& otsikko3, const QString& loppurivi1, const QString& loppurivi2,
                             const QString& loppurivi3, const QString& sarakeotsikot, QString& leveydet,
                             QString& muodot, const QString& varattu, qint16 fonttikoko, const QString& fonttinimi,
                             bool eiIlmoitusta = false);
void se_RsPaperilleOtsikkoValistaen(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                    const QString& otsikko3, const QString& sarakeotsikot, const QString& leveydet,
                                    const QString& muodot, const QString& varattu, qint16 fonttikoko,
                                    const QString& fonttinimi);

// ---- page headers ----

// The print date and the currency unit at the top right corner when the data root's
// "tulpvm.oma" and "tulraha.oma" ask for them; the position, size and bold stay as they were.
void se_TulostaPvmJaRaha();
// A page header that starts on the current line: corner lines, title block, column titles.
void se_RsPaperilleOtsikkoPvmRaha(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                  const QString& otsikko3, const QString& sarakeotsikot, QString& leveydet,
                                  const QString& muodot, const QString& varattu, qint16 fonttikoko,
                                  const QString& fonttinimi);
// The title block alone, for printouts without column titles.
void se_PaperilleOtsikko(const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                         const QString& = {}, const QString& = {}, const QString& = {}, const QString& = {},
                         qint16 = 0, const QString& = {});

// ---- tables inside the caller's job ----

// A table with totals that leaves the job open and the position on its totals line. Mode 1
// shortens meter names in the first column, 2 leaves out records whose last field is the number
// 0, 3 does both.
void se_RsPaperilleEiEnddoc(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                            const QString& otsikko3, const QString& sarakeotsikot, QString& leveydet,
                            QString& muodot, const QString& varattu, qint16 fonttikoko, const QString& fonttinimi,
                            std::optional<qint16> tapa = std::nullopt);
void se_RsPaperilleEiEnddocQek(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                               const QString& otsikko3, const QString& sarakeotsikot, QString& leveydet,
                               QString& muodot, const QString& varattu, qint16 fonttikoko, const QString& fonttinimi);
// The header of a table inside a job: at the top of a page from y = 1 cm, lower down on the
// current line; no company name.
void se_RsPaperilleOtsikkoEiEnddoc(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                   const QString& otsikko3, const QString& sarakeotsikot, const QString& leveydet,
                                   const QString& muodot, const QString& varattu, qint16 fonttikoko,
                                   const QString& fonttinimi);
// The column titles on the current line and a rule under them from x = 1 cm.
void se_RsPaperilleOtsikkoEiEnddocQek(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                      const QString& otsikko3, const QString& sarakeotsikot, QString& leveydet,
                                      QString& muodot, const QString& varattu, qint16 fonttikoko,
                                      const QString& fonttinimi);
// PaperilleViiva dashed.
bool PaperilleKatkoviiva(double x, std::optional<double> pituus = std::nullopt);

// ---- pieces inside the caller's job ----

// One recordset as a piece of a longer printout: a page header only when the piece starts a
// page, no totals, and the position left at the top of the last row. Records whose first field
// is "EROTUS" print their last column bold. With `ensimmainenKokonaan` the first row is not cut
// to its columns.
void se_RsPaperillePatkaIlmanSummaa(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                    const QString& otsikko3, const QString& sarakeotsikot, QString& leveydet,
                                    QString& muodot, const QString& varattu, qint16 fonttikoko,
                                    const QString& fonttinimi, bool ensimmainenKokonaan = false);
// The same for meter readings: lower on a page the column-title line, and text cells
// "Mittari_nnn…" without the prefix and meter number.
void se_RsPaperillePatkaLukema(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                               const QString& otsikko3, const QString& sarakeotsikot, QString& leveydet,
                               QString& muodot, const QString& varattu, qint16 fonttikoko, const QString& fonttinimi);
void se_RsPaperilleOtsikkoRivi(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                               const QString& otsikko3, const QString& sarakeotsikot, const QString& leveydet,
                               const QString& muodot, const QString& varattu, qint16 fonttikoko,
                               const QString& fonttinimi);

// A piece as a ruled grid: a dashed rule under every row, vertical rules between the columns,
// and over a page end "jatkuu..." under the grid and the continuation heading with the page
// number on the next page.
void se_RsPaperillePatkaIsTod(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                              const QString& otsikko3, const QString& sarakeotsikot, QString& leveydet,
                              QString& muodot, double varaluku, qint16 fonttikoko, const QString& fonttinimi,
                              const QString& jatkootsikko);
// The grid's page header and column-title line; their rules are `ruudukonLeveys` long.
void se_RsPaperilleOtsikkoIsTod(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                const QString& otsikko3, const QString& sarakeotsikot, const QString& leveydet,
                                const QString& muodot, double varaluku, qint16 fonttikoko, const QString& fonttinimi,
                                double ruudukonLeveys);
void se_RsPaperilleOtsikkoRiviIsTod(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                    const QString& otsikko3, const QString& sarakeotsikot, const QString& leveydet,
                                    const QString& muodot, double varaluku, qint16 fonttikoko,
                                    const QString& fonttinimi, double ruudukonLeveys);

// ---- records as cards ----

// Every record as label and value lines, the values ending at 19 cm, an empty line between
// records; inside the caller's job, with no footer after the last. For the program code QH the
// labels come from the translation database. Traps nothing.
void se_RsPaperillePystyEiEndDoc(jet::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                 const QString& otsikko3, qint16 fonttikoko, const QString& fonttinimi);

}  // namespace dormant
