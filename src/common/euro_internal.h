#pragma once
// What the paper printers of the euro module share: the page constants, the column
// layout, the cell texts and the trap of a printing routine.
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace jet {
class Recordset;
}
namespace print {
class Printer;
}

namespace paperi {

// The printer every paper printer draws on: the current one.
print::Printer& tulostin();

// Page constants, in centimetres.
inline constexpr double alareuna = 2.5;
inline constexpr double vasenReuna = 1.5;
inline constexpr double sarakevali = 0.1;
inline constexpr double rivikerroin = 1.1;

double rivivali();  // one line step in the current font
// True when the page break test says the current y has passed the room left for `rivit` more
// lines above the bottom margin.
bool sivuTaynna(int rivit = 1);

// How a printer writes the cells of the text codes ("v", "o" and codes it does not know).
enum class Solusaannot {
    Perus,  // plain form (a point in numbers); knows "0.00##"
    Yleinen,  // the system's general format; "0.00##" is a text code
};

// Item n (from 1) of the ";"-lists of the column layout.
double sarakkeenLeveys(const QString& leveydet, int n);  // 0 or less hides the column
QString sarakkeenMuoto(const QString& muodot, int n);  // lower case
// The title of column n: "*" blank, and an empty item (or list) the field's name, unless the
// titles are taken as they are.
QString sarakkeenOtsikko(jet::Recordset& rs, const QString& otsikot, int n, bool sellaisinaan);
// Default lists when a list is empty: every field an equal share of the printable width, and
// two decimals for double-precision fields, text for the others.
QString leveydetTaiOletus(jet::Recordset& rs, const QString& leveydet);
QString muodotTaiOletus(jet::Recordset& rs, const QString& muodot);

struct Solu {
    QString teksti;
    bool oikealle = false;
    std::optional<double> summaan;  // what the cell adds to its column total
};
Solu solu(const QVariant& arvo, const QString& muoto, Solusaannot saannot);
bool summaava(const QString& muoto, Solusaannot saannot);
QString summaTeksti(double summa, const QString& muoto);

// How a printer prints its record lines.
struct Rivisaannot {
    Solusaannot solut = Solusaannot::Perus;
    bool valuutanVaihto = true;  // cells through the print that turns " mk" into " €"
    bool erotusLihavoiden = false;  // a record whose first field reads "EROTUS": last column bold
};

// Prints one record line at the current y; the column totals (one per field) grow by the
// cells that total. `tulostettu` hears of every printed cell: its field number and text.
void tulostaTietue(jet::Recordset& rs, const QString& leveydet, const QString& muodot, const Rivisaannot& saannot,
                   QList<double>& summat, const std::function<void(int, const QString&)>& tulostettu = {});
// The totals line of columns 1 to `sarakkeita`. Leikaten: right-aligned when the total fits,
// else from the column's left edge, cut to the column through the cell print; otherwise always
// right-aligned and not cut.
void tulostaSummarivi(int sarakkeita, const QString& leveydet, const QString& muodot, Solusaannot saannot,
                      const QList<double>& summat, bool leikaten);
// The title block at the top of a page: the title in 14-point bold at y = 1 cm, the company
// name unless left out, and the subtitles.
void tulostaOtsikkolohko(const QString& otsikko, bool yrityksenNimi, const QString& otsikko2, const QString& otsikko3);
// The rule, the column titles and the rule under them; the first record line stands below.
// Sellaisinaan: titles as given, with no "*" or field-name rule.
void tulostaSarakeotsikot(jet::Recordset& rs, const QString& otsikot, const QString& leveydet, const QString& muodot,
                          bool sellaisinaan);

// The scale, opaque text and the font of a whole print job; the font alone for a block inside
// a job. A size below 1 means 10 points and an empty name "Times New Roman".
void aloitaSivut(qint16 fonttikoko, const QString& fonttinimi);
void asetaFontti(qint16 fonttikoko, const QString& fonttinimi);
// The footer, a new page and what the page begins with.
void vaihdaSivu(const std::function<void()>& sivunAlku);
// After the last record: a new page when `rivit` lines do not fit above the bottom margin,
// else a rule right under the last line.
void ennenLoppua(int rivit, const std::function<void()>& sivunAlku);
// The x of a cell: right-aligned in its column when it should be and fits, else at the left edge.
double solunX(const QString& teksti, bool oikealle, double sarakkeenX, double leveys);
// Prints a value's text cut from its end to the width, at the current position.
void tulostaLeikaten(const QVariant& arvo, double leveys);
// The place text of a failed cell print: "arvo=…,leveys=…".
QString soluPaikka(const QVariant& arvo, double leveys);

// The job was cancelled (by a failure or by the user at the file name): nothing more to draw.
bool tyoPeruttu();
// Stops the routine being run by tulostaen() when a step failed (its failure is already told).
void vaadi(bool onnistui);

// The trap of a printing routine: a failure cancels the job once; a printer failure ends the
// routine silently when `tulostinvirheHiljaa`, any other is reported. False after a failure.
bool tulostaen(int paikka, const QString& moduuli, const QString& rutiini, bool tulostinvirheHiljaa,
               const std::function<void()>& runko);

}  // namespace paperi
