/*
 * Checks an EAN-13 code, turns it into a row of 95 modules and draws that row with its digits at
 * the printer's current position. se_TulostaEan13 runs the whole path: check, pattern, measures in
 * pixels, bars, digits. A code that fails the check prints nothing and gives no message, so a
 * caller that wants the reason asks fe_TarkistaEan13 first. The settings changed on the shared
 * current printer are put back at the end, but its current position is not among them.
 */
#include "common/vezuvuvlenu_ean13.h"

#include "platform/print/printers.h"

#include <array>
#include <cmath>

namespace {

constexpr int moduuleja = 95;
constexpr double twipsiaSentissa = 567;
// The standard symbol: 95 modules of 0.33 mm, an 11-module quiet zone, 22.85 mm bars and 24.50 mm
// guard bars, all in twips.
constexpr double vakioleveys = 1777.545;
constexpr double hiljainenAlue = 205.821;
constexpr double vakiopalkki = 1295.595;
constexpr double vakiovartija = 1389.15;
constexpr double vartijanLisa = 0.165;  // cm a guard bar reaches below the others

using Taulu = std::array<const char*, 10>;
// Indexed by the code's first digit, which gets no bars of its own: it is told by which of the
// next six digits use set A and which set B.
constexpr Taulu pariteetit{"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                           "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
// Seven modules a digit, 1 for a bar and 0 for a gap. Set C is set A with bars and gaps exchanged,
// and set B is set C read backwards, so a changed entry must be changed in all three.
constexpr Taulu koodiA{"0001101", "0011001", "0010011", "0111101", "0100011",
                       "0110001", "0101111", "0111011", "0110111", "0001011"};
constexpr Taulu koodiB{"0100111", "0110011", "0011011", "0100001", "0011101",
                       "0111001", "0000101", "0010001", "0001001", "0010111"};
constexpr Taulu koodiC{"1110010", "1100110", "1101100", "1000010", "1011100",
                       "1001110", "1010000", "1000100", "1001000", "1110100"};

bool onNumero(QChar merkki)
{
    return merkki >= u'0' && merkki <= u'9';
}

QString taulusta(const Taulu& taulu, const QString& numero)
{
    // Anything but a single digit gives an empty text, which fe_Ean13Viivat relies on to notice a
    // bad code.
    if (numero.size() != 1 || !onNumero(numero[0])) return {};
    return QString::fromLatin1(taulu[numero[0].unicode() - '0']);
}

// A character's digit value; anything else counts as 0, as a number read from text does.
int numeronArvo(QChar merkki)
{
    return onNumero(merkki) ? merkki.unicode() - '0' : 0;
}

struct Mitat {
    int moduuli;  // module width
    int alku;  // quiet zone
    int palkki;  // ordinary bar height
    int vartija;  // guard bar height
};

Mitat mitat(const print::Printer& p, double leveysCm, double korkeusCm)
{
    const double px = p.twipsPerPixelX();
    const double py = p.twipsPerPixelY();
    Mitat m{};
    // A module is a whole number of pixels, so that all modules are equally wide. Adding one after
    // the cut keeps it at least one pixel: at 2.4 twips a pixel the standard width gives 740.6 /
    // 94 = 7.9, so 7 + 1 = 8. The symbol can come out wider than asked: 4 cm is 945 pixels there,
    // but 11-pixel modules make 1045.
    m.moduuli = int(leveysCm > 0 ? twipsiaSentissa * leveysCm / px / 94 : vakioleveys / px / 94) + 1;
    m.alku = int(hiljainenAlue / px);
    m.palkki = int(korkeusCm > 0 ? korkeusCm * twipsiaSentissa / py : vakiopalkki / py);
    m.vartija = int(korkeusCm > 0 ? (korkeusCm + vartijanLisa) * twipsiaSentissa / py : vakiovartija / py);
    return m;
}

bool onVartija(int k)
{
    // Modules are counted from 1: the guards are 1 to 3, 46 to 50 and 93 to 95, with 42 digit
    // modules on each side of the middle one.
    return k <= 3 || (k >= 46 && k <= 50) || k >= 93;
}

// The digits fit under their half of the bars: 14 points or less, one point below the first size
// at which "123456" is no wider than 42 modules.
void asetaNumeroidenFontti(print::Printer& p, int moduuli)
{
    p.setFontName(QStringLiteral("Arial"));
    double koko = 14;
    p.setFontSize(koko);
    while (koko > 1 && p.textWidth(QStringLiteral("123456")) > 42 * moduuli) p.setFontSize(--koko);
    // When 14 points already fits, the digits are printed at 13. Size 1 is not lowered, so the
    // size cannot reach 0.
    if (koko > 1) p.setFontSize(koko - 1);
}

// What the symbol changes of the printer, put back when it is done.
class TulostimenTila {
public:
    explicit TulostimenTila(print::Printer& p)
        : p_(p),
          skaala_(p.scaleMode()),
          tyyli_(p.drawStyle()),
          lapinakyva_(p.fontTransparent()),
          fontti_(p.fontName()),
          koko_(p.fontSize())
    {}
    ~TulostimenTila()
    {
        // An exception leaving the destructor while another is under way would end the program, so
        // nothing gets out of here.
        try {
            p_.setScaleMode(skaala_);
            p_.setDrawStyle(tyyli_);
            p_.setFontTransparent(lapinakyva_);
            p_.setFontName(fontti_);
            p_.setFontSize(koko_);
        } catch (...) {
            // The printer failed while the symbol was drawn; that failure is the one reported.
        }
    }
    // A copy would put the settings back a second time, at the end of its own life.
    TulostimenTila(const TulostimenTila&) = delete;
    TulostimenTila& operator=(const TulostimenTila&) = delete;

private:
    print::Printer& p_;
    int skaala_;
    int tyyli_;
    bool lapinakyva_;
    QString fontti_;
    double koko_;
};

}  // namespace

QString fe_Ean13Pariteetti(const QString& numero)
{
    return taulusta(pariteetit, numero);
}

QString fe_Ean13KoodiA(const QString& numero)
{
    return taulusta(koodiA, numero);
}

QString fe_Ean13KoodiB(const QString& numero)
{
    return taulusta(koodiB, numero);
}

QString fe_Ean13KoodiC(const QString& numero)
{
    return taulusta(koodiC, numero);
}

QString fe_EanTarkiste(const QString& koodi)
{
    int summa = 0;
    const qsizetype viimeinen = qMin<qsizetype>(koodi.size(), 12);
    // Weights run 1, 3, 1, 3 from the left. For 123456789012 the sum is 26 + 3 * 22 = 92, so the
    // check digit is 8. Characters after the twelfth are ignored, so a full code can be passed
    // too. The outer remainder turns 10 into 0 when the sum ends in 0.
    for (qsizetype i = 0; i < viimeinen; ++i) summa += numeronArvo(koodi[i]) * ((12 - i) % 2 == 1 ? 3 : 1);
    return QString::number((10 - summa % 10) % 10);
}

QString fe_TarkistaEan13(const QString& koodi)
{
    if (koodi.size() != 13)
        return QStringLiteral("Ean koodin pituuden tulee olla 13. Pituus on nyt ") + QString::number(koodi.size());
    // An empty reason means a valid code. A later finding replaces an earlier one: of several bad
    // characters the last is named, and a wrong check digit replaces that.
    QString syy;
    for (qsizetype i = 0; i < koodi.size(); ++i)
        if (!onNumero(koodi[i]))
            syy = QStringLiteral(" kielletty merkki '") + koodi[i] + QStringLiteral("' ( ") + QString::number(i + 1)
                + QStringLiteral("). EAN koodissa voi olla vain numeroita.");
    const QString tarkiste = fe_EanTarkiste(koodi);
    if (koodi.right(1) != tarkiste) syy = QStringLiteral("EAN koodin tarkiste väärin, pitää olla ") + tarkiste;
    return syy;
}

QString fe_Ean13Viivat(const QString& koodi)
{
    const QString pariteetti = fe_Ean13Pariteetti(koodi.left(1));
    if (koodi.size() != 13 || pariteetti.isEmpty()) return {};
    QString kuvio = QStringLiteral("101");
    for (int j = 0; j < 6; ++j) {
        const QString numero = koodi.mid(j + 1, 1);
        // A first digit of 4 gives "ABAABB", so digits 2, 4 and 5 come from set A and digits 3, 6
        // and 7 from set B.
        kuvio += pariteetti[j] == u'A' ? fe_Ean13KoodiA(numero) : fe_Ean13KoodiB(numero);
    }
    kuvio += QStringLiteral("01010");
    for (int j = 7; j < 13; ++j) kuvio += fe_Ean13KoodiC(koodi.mid(j, 1));
    kuvio += QStringLiteral("101");
    // 3 + 42 + 5 + 42 + 3 = 95. A character that is no digit added nothing, so the pattern is
    // short and is refused here.
    return kuvio.size() == moduuleja ? kuvio : QString();
}

void se_TulostaEan13(const QString& koodi, double leveysCm, double korkeusCm)
{
    QString ean = koodi.trimmed();
    // A 12-digit code becomes a 13-digit one with a leading zero, which adds nothing to the check
    // sum and so keeps the check digit valid.
    if (ean.size() == 12) ean.prepend(u'0');
    if (!fe_TarkistaEan13(ean).isEmpty()) return;
    const QString kuvio = fe_Ean13Viivat(ean);
    if (kuvio.isEmpty()) return;

    print::Printer& p = print::current();
    // Made before the first setting is changed, so that every way out, an exception too, restores
    // the old ones.
    const TulostimenTila tila(p);
    const Mitat m = mitat(p, leveysCm, korkeusCm);
    // Pixels must be set before the font is fitted and the position read, since both are combined
    // with lengths in pixels.
    p.setScaleMode(print::vbPixels);
    p.setDrawStyle(print::vbSolid);
    p.setFontTransparent(false);
    asetaNumeroidenFontti(p, m.moduuli);

    const double x0 = p.currentX();
    const double y0 = p.currentY();
    const double alku = x0 + m.alku;
    for (int k = 1; k <= moduuleja; ++k) {
        if (kuvio[k - 1] != u'1') continue;
        // Neighbouring bar modules share an edge, so they join into one wider bar.
        const double x = alku + (k - 1) * m.moduuli;
        p.fillRect(x, y0, x + m.moduuli, y0 + (onVartija(k) ? m.vartija : m.palkki));
    }

    // The digits start where the ordinary bars end, so the longer guard bars reach down beside
    // them.
    const double numeroidenY = y0 + m.palkki;
    const int sisennys = int(1.5 * m.moduuli);
    const auto tulosta = [&](double x, const QString& numerot) {
        p.setCurrentX(x);
        p.setCurrentY(numeroidenY);
        p.printText(numerot);
    };
    if (ean[0] != u'0') tulosta(x0, ean.left(1));
    // The left digits begin after the 3 guard modules and the right ones after 3 + 42 + 5 = 50.
    // The indent is cut to whole pixels: 12 for a module of 8.
    tulosta(alku + 3 * m.moduuli + sisennys, ean.mid(1, 6));
    tulosta(alku + 50 * m.moduuli + sisennys, ean.mid(7, 6));
}
