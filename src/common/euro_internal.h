#pragma once
// What the paper printers of the euro module share, the live ones and the family's further
// variants alike: the page geometry, the column layout, the cell texts, the record lines and the
// table body, the totals line, the header pieces and the trap of a printing routine. A variant
// chooses among the options here instead of keeping a copy of its own.
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace jet {
class Recordset;
}
namespace print {
class Printer;
}

namespace paperi {

// The printer every paper printer draws on: the current one.
print::Printer& tulostin();

// The page geometry, in centimetres, that se_Print, PaperilleViiva, the footer and the page
// break tests read. It is program-wide: each table printer and page header sets it at its start
// and leaves it so.
struct Sivumitat {
    double alareuna = 2.5;
    double vasenReuna = 1.5;
    double sarakevali = 0.1;
    double rivikerroin = 1.1;  // a line step in line heights
};
const Sivumitat& mitat();
void asetaMitat(const Sivumitat& uudet = {});

double rivikorkeus();  // the printed height of "dq" in the current font
double rivivali();  // one line step: the line factor times the line height
// Moves the position down by the line step of se_Print: the line factor times the printed width
// of "dq", as the printouts have always been spaced.
void riviAlas();
// True when the current y has passed the room left for `rivit` more lines above the bottom
// margin (or above the given bottom limit).
bool sivuTaynna(int rivit = 1);
bool sivuTaynna(int rivit, double alaraja);

// How a printer writes its cells.
struct Solusaannot {
    // Text codes ("v", "o" and codes the table does not know) give a number in its plain form
    // with a point, trimmed; otherwise every value in the system's general form.
    bool muutPelkkana = true;
    bool neljaDesimaalia = true;  // "0.00##": two to four decimals, right-aligned, totalled
    bool kahdeksanDesimaalia = false;  // "r" and "0.00" with two to eight decimals
    bool kaksiDesimaalia = false;  // "2": two decimals, right-aligned, no total
    // Numbers in the plain form and the "." total as the run-time's Str (a leading blank when
    // not negative), not as the intermediate number text.
    bool strMuoto = false;
};
inline constexpr Solusaannot perussolut{};
inline constexpr Solusaannot yleisetSolut{false, false, false, false, false};

// What a print writes in its columns: the titles list as its page header reads it, the formats
// list and how its cells are written.
struct Sisalto {
    QString otsikot, muodot;
    Solusaannot solut = perussolut;
};

// The column specification of one print: three ";"-lists, one item per field, and where the
// columns stand.
struct Sarakkeet {
    QString otsikot, leveydet, muodot;
    double valistys = 0;  // room before a column that follows a right-aligned one
    double sisennys = 0;  // how far right of its place a cell or title is moved
};
// A column that is printed: its field (from 1), left edge, width and lower-cased format code.
struct Sarake {
    int n;
    double x;
    double leveys;
    QString muoto;
};
// Columns 1 to `kenttia` that have a width above 0, placed from the left margin.
QList<Sarake> nakyvatSarakkeet(const Sarakkeet& sarakkeet, int kenttia);
// The width of the printed columns with a gap after each.
double sarakkeidenLeveys(const Sarakkeet& sarakkeet, int kenttia);

// The title of column n: "*" blank, and an empty item (or list) the field's name, unless the
// titles are taken as they are.
QString sarakkeenOtsikko(jet::Recordset& rs, const QString& otsikot, int n, bool sellaisinaan);
// The default lists for an empty list: `leveys` shared equally among the fields, less a gap
// each, written by the mask and followed by ";"; two decimals for double-precision fields and
// text for the others.
QString oletusleveydet(jet::Recordset& rs, double leveys, const QString& maski);
QString leveydetTaiOletus(jet::Recordset& rs, const QString& leveydet, double varaus = 0,
                          const QString& maski = QStringLiteral("0.00"));
QString muodotTaiOletus(jet::Recordset& rs, const QString& muodot);
// The widths list as given, or for an empty one the page right of the left margin, less a gap
// each, shared among the fields by what each column's title and widest cell need in the current
// font (platform::shareByNeed: the even shares when all fit), each written with two decimals and
// followed by ";". The cells are read from the first record; the recordset is left on it.
QString leveydetTarpeenMukaan(jet::Recordset& rs, const QString& leveydet, const Sisalto& sisalto);
// Whether a column of the code is right-aligned: its title, and the room after it.
bool oikealleTasattava(const QString& muoto);

struct Solu {
    QString teksti;
    bool oikealle = false;
    std::optional<double> summaan;  // what the cell adds to its column total
    bool tekstikoodi = false;  // made by a text code, not a number format
};
// A totalling cell's text is read back as its total unless `summataan` is false (no totals kept).
Solu solu(const QVariant& arvo, const QString& muoto, const Solusaannot& saannot, bool summataan = true);
bool summaava(const QString& muoto, const Solusaannot& saannot);
QString summaTeksti(double summa, const QString& muoto, const Solusaannot& saannot);

// How a printer prints its record lines.
struct Rivisaannot {
    Solusaannot solut = perussolut;
    bool valuutanVaihto = true;  // cells through the print that turns " mk" into " €"
    bool erotusLihavoiden = false;  // a record whose first field reads "EROTUS": last column bold
    bool erotinrivit = false;  // a cell beginning "-----": a rule over its column, a short row
    bool mittarinNimi = false;  // a first column "Mittari nnnn: name" prints the name
    bool mittarinNumeroPois = false;  // a text cell "Mittari_nnn…" loses its 11 first characters
    bool nollarivitPois = false;  // a record whose last field is the number 0 is not printed
    bool ensimmainenKokonaan = false;  // the first record's cells are not cut to their columns
    std::optional<double> ruudukko;  // a dashed rule of this length under every row
};

// Hears of every printed cell: its field number and text.
using Solukuuntelija = std::function<void(int, const QString&)>;

// Prints one record line of the printed columns (nakyvatSarakkeet, each cell moved right by
// `sisennys`) at the current y; the column totals (one per field) grow by the cells that total,
// unless there are none to keep (null). True when the line was a separator row.
bool tulostaTietue(jet::Recordset& rs, const QList<Sarake>& nakyvat, double sisennys, const Rivisaannot& saannot,
                   QList<double>* summat, bool leikkaamatta = false, const Solukuuntelija& tulostettu = {});
// Prints the records from the first, each followed by its line step (a fifth of a line after a
// separator row) and by `rivinJalkeen`, which hears whether it was the last and tests the page.
// Column totals are kept in `summat` when it is given.
void tulostaRivit(jet::Recordset& rs, const Sarakkeet& sarakkeet, const Rivisaannot& saannot, QList<double>* summat,
                  const std::function<void(bool viimeinen)>& rivinJalkeen, const Solukuuntelija& tulostettu = {});
// The same of the records at the given absolute positions, in that order: a part of a recordset
// read once, such as one group of rows of a report that prints its groups from one read. The
// recordset stays on the last of them.
void tulostaRivit(jet::Recordset& rs, const std::vector<int>& paikat, const Sarakkeet& sarakkeet,
                  const Rivisaannot& saannot, QList<double>* summat,
                  const std::function<void(bool viimeinen)>& rivinJalkeen, const Solukuuntelija& tulostettu = {});

enum class Summatapa {
    Oikealle,  // always right-aligned to the column, not cut
    Leikaten,  // right-aligned when it fits, else from the left edge, cut through the cell print
    LeikatenIlmanVaihtoa,  // the same through the cell print that keeps " mk"
};
// The totals line of columns 1 to `sarakkeita`.
void tulostaSummarivi(int sarakkeita, const Sarakkeet& sarakkeet, const Solusaannot& saannot,
                      const QList<double>& summat, Summatapa tapa);

// A table under its page header: the header, the records (on a full page the footer, a new page
// and `sivunAlku`), then the rule under the last line (or a new page when the totals would not
// fit) and the totals line, where the position stays.
struct Taulukko {
    Sarakkeet sarakkeet;
    Rivisaannot rivit;
    Summatapa summat = Summatapa::Oikealle;
    bool katkoviivaSummienYlla = false;
    std::function<void()> otsikko;  // the page header
    std::function<void()> sivunAlku;  // what a new page begins with
};
void tulostaTaulukko(jet::Recordset& rs, const Taulukko& taulukko);
// Closing lines (an empty line first, when there is one), the footer and the end of the job.
void lopetaTyo(const QStringList& loppurivit);

// The title in 14-point bold at the current position, then a new line; size and bold restored.
void tulostaPaaotsikko(const QString& otsikko);
void tulostaAlaotsikot(const QString& otsikko2, const QString& otsikko3);  // the non-empty ones
// The title block at the top of a page: the title at y = 1 cm, an empty line, the company name
// unless left out, an empty line and the subtitles.
void tulostaOtsikkolohko(const QString& otsikko, bool yrityksenNimi, const QString& otsikko2, const QString& otsikko3);
// The print date of the company's "tulpvm.oma" on the current line, ending at 19 cm, unless it
// is switched off: "Tulostettu " with the date and a line lower "Y-tunnus " with the business
// ID, or the bare date.
void tulostaTulostuspaiva(bool tunnuksin);
void tulostaOikeaanReunaan(const QString& teksti, double reuna);

struct Otsikkosaannot {
    bool sellaisinaan = false;  // titles as given, with no "*" or field-name rule
    bool valuutanVaihto = true;
    bool kaksiOikealle = false;  // "2" right-aligned too
    std::optional<double> viivanPituus;  // rules of this length, else to the right edge
};
// The column titles on the current line.
void tulostaOtsikkotekstit(jet::Recordset& rs, const Sarakkeet& sarakkeet, const Otsikkosaannot& saannot);
// The rule under a title block: y up by one line step less 0.1 cm, then PaperilleViiva from the
// left margin (to the right edge or of the given length). The rule stands 0.1 cm under the y
// where it was called.
void otsikkoviiva(std::optional<double> pituus = std::nullopt);
// The rule, the column titles and the rule under them; the first record line stands below.
void tulostaSarakeotsikot(jet::Recordset& rs, const Sarakkeet& sarakkeet, const Otsikkosaannot& saannot = {});

// The scale, opaque text and the font of a whole print job; the font alone for a block inside
// a job. A size below 1 means 10 points and an empty name "Times New Roman".
void aloitaSivut(qint16 fonttikoko, const QString& fonttinimi);
void asetaFontti(qint16 fonttikoko, const QString& fonttinimi);
// The footer, a new page and what the page begins with.
void vaihdaSivu(const std::function<void()>& sivunAlku);
// After the last record: a new page when `rivit` lines do not fit above the bottom margin,
// else a rule (dashed when asked) right under the last line.
void ennenLoppua(int rivit, const std::function<void()>& sivunAlku, bool katkoviivalla = false);
// PaperilleViiva drawn dashed; the style is solid again afterwards.
bool katkoviiva(double x, std::optional<double> pituus = std::nullopt);
// The x of a cell: right-aligned in its column when it should be and fits, else at the left edge.
double solunX(const QString& teksti, bool oikealle, double sarakkeenX, double leveys);
// How many characters of the text from `alku` on fit the width on the current printer.
qsizetype mahtuvaPituus(const QString& teksti, qsizetype alku, double leveys);
// The longest start of the text no wider than the width on the current printer (empty when not
// even one character fits).
QString mahtuvaAlku(const QString& teksti, double leveys);
// Prints a value's text cut from its end to the width, at the current position.
void tulostaLeikaten(const QVariant& arvo, double leveys);
// The place text of a failed cell print: "arvo=…,leveys=…".
QString soluPaikka(const QVariant& arvo, double leveys);

// The job was cancelled (by a failure or by the user at the file name): nothing more to draw.
bool tyoPeruttu();
// Stops the routine being run by tulostaen() when a step failed (its failure is already told).
void vaadi(bool onnistui);

// Runs a printing routine that traps nothing itself: a step that failed and has told of it
// already ends it quietly (false); any other error goes on to its caller.
bool keskeytyen(const std::function<void()>& runko);

// The trap of a printing routine: a failure cancels the job once; a printer failure ends the
// routine silently when `tulostinvirheHiljaa`, any other is reported. False after a failure.
bool tulostaen(int paikka, const QString& moduuli, const QString& rutiini, bool tulostinvirheHiljaa,
               const std::function<void()>& runko);

}  // namespace paperi
