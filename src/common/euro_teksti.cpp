// The text-block printer and the Code 39 bar code.
#include "common/euro.h"

#include "platform/print/printers.h"
#include "platform/ui/prompt.h"
#include "platform/vb/strings.h"

#include <QHash>
#include <QRegularExpression>

namespace {

constexpr double tekstinVasenReuna = 1.5;  // cm
constexpr double tekstinOikeaReuna = 1.0;  // cm kept free at the right edge
constexpr double tekstinAlareuna = 2.5;  // cm
constexpr double tekstinRivivali = 1.2;  // x the height of "dq"

double tekstinLeveys(const QString& teksti)
{
    return print::current().textWidth(teksti);
}

// The pieces one text line is printed in: the line itself when it fits, else its words packed
// behind the line's own indent.
QStringList rivinPalat(const QString& rivi, double leveys)
{
    if (tekstinLeveys(rivi) <= leveys) return {rivi};
    // The number of leading blanks, so "  abc def" gives 2 and its continuation lines start with
    // the same two blanks.
    const qsizetype sisennysPituus = rivi.size() - vb::LTrim(rivi).size();
    const QString sisennys = rivi.left(sisennysPituus);
    // Runs of blanks inside a wrapped line shrink to one; a line that fits is returned untouched.
    const QStringList sanat = rivi.mid(sisennysPituus).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList palat;
    QString pala;
    for (const QString& sana : sanat) {
        // The piece already ends in a blank, so the measured text is exactly what would be
        // printed. An empty piece takes its word unmeasured: a word wider than the line gets a
        // line of its own and runs over the edge, instead of looping or being dropped.
        if (!pala.isEmpty() && tekstinLeveys(sisennys + pala + sana) > leveys) {
            palat.append(sisennys + pala.chopped(1));
            pala.clear();
        }
        pala += sana + QLatin1Char(' ');
    }
    if (!pala.isEmpty()) palat.append(sisennys + pala.chopped(1));
    return palat;
}

}  // namespace

void se_TulostaTekstiRivitettyna(const QString& teksti)
{
    print::Font fontti;
    fontti.size = 12;
    se_TulostaTekstiRivitettyna(teksti, fontti);
}

void se_TulostaTekstiRivitettyna(const QString& teksti, const print::Font& fontti)
{
    ui::restorePointer();
    print::Printer& p = print::current();
    p.startDoc();
    p.setScaleMode(print::vbCentimeters);
    p.setFontTransparent(false);
    p.setFontName(QStringLiteral("Courier New"));
    p.printText(QStringLiteral(" "));
    p.setFontName(fontti.name);
    p.setFontSize(fontti.size);
    p.setFontBold(fontti.bold);
    p.setFontItalic(fontti.italic);
    p.setFontUnderline(fontti.underline);
    p.setFontStrikethru(fontti.strikethru);

    const double leveys = p.scaleWidth() - tekstinVasenReuna - tekstinOikeaReuna;
    // Measured after the font is set, since the height depends on it.
    const double rivivali = tekstinRivivali * p.textHeight(QStringLiteral("dq"));
    // The lowest y at which a line may start. With a page height of 29.7 and a text height of 0.5
    // it is 29.7 - 2.5 - 0.5 = 26.7 cm.
    const double sivunLoppu = p.scaleHeight() - tekstinAlareuna - p.textHeight(QStringLiteral("dq"));
    double y = p.currentY();
    // The two-character break stands first in the pattern; otherwise each "\r\n" would count as
    // two breaks and add an empty line.
    const QStringList rivit = teksti.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString& rivi : rivit) {
        // Trailing blanks are cut first so that they cannot force a wrap. An empty line comes back
        // as one empty piece and so still takes up its height.
        for (const QString& pala : rivinPalat(vb::RTrim(rivi), leveys)) {
            // Tested before printing, so text that ends exactly at the bottom does not leave an
            // empty page behind.
            if (y > sivunLoppu) {
                p.newPage();
                y = 0;
            }
            p.setCurrentX(tekstinVasenReuna);
            p.setCurrentY(y);
            p.printText(pala);
            y += rivivali;
        }
    }
    p.endDoc();
    ui::restorePointer();
}

namespace {

// Code 39 element widths of each character: 9 elements, bar first, bars and spaces taking
// turns; "1" is a wide element.
const QHash<QChar, QString>& koodi39Elementit()
{
    static const QHash<QChar, QString> taulu = {
        {u'0', "000110100"}, {u'1', "100100001"}, {u'2', "001100001"}, {u'3', "101100000"}, {u'4', "000110001"},
        {u'5', "100110000"}, {u'6', "001110000"}, {u'7', "000100101"}, {u'8', "100100100"}, {u'9', "001100100"},
        {u'A', "100001001"}, {u'B', "001001001"}, {u'C', "101001000"}, {u'D', "000011001"}, {u'E', "100011000"},
        {u'F', "001011000"}, {u'G', "000001101"}, {u'H', "100001100"}, {u'I', "001001100"}, {u'J', "000011100"},
        {u'K', "100000011"}, {u'L', "001000011"}, {u'M', "101000010"}, {u'N', "000010011"}, {u'O', "100010010"},
        {u'P', "001010010"}, {u'Q', "000000111"}, {u'R', "100000110"}, {u'S', "001000110"}, {u'T', "000010110"},
        {u'U', "110000001"}, {u'V', "011000001"}, {u'W', "111000000"}, {u'X', "010010001"}, {u'Y', "110010000"},
        {u'Z', "011010000"}, {u'-', "010000101"}, {u'.', "110000100"}, {u' ', "011000100"}, {u'$', "010101000"},
        {u'/', "010100010"}, {u'+', "010001010"}, {u'%', "000101010"}, {u'*', "010010100"},
    };
    return taulu;
}

// Each character in the table has three wide elements and six narrow ones: 3 * 2 + 6 * 1 = 12
// modules, and the gap adds 2. The caption's positions rely on this sum.
constexpr int koodi39Moduuleja = 14;  // per character, with the gap
constexpr double moduulinLeveys = 0.0092;  // inch
constexpr double viivanKorkeus = 0.4;  // inch

QString koodi39Merkki(QChar merkki)
{
    const auto elementit = koodi39Elementit().constFind(merkki);
    // A character outside the table, such as a lower-case letter, becomes blank modules of full
    // width, so the characters after it stay above their captions.
    if (elementit == koodi39Elementit().constEnd()) return QString(koodi39Moduuleja, QLatin1Char('0'));
    QString moduulit;
    for (int i = 0; i < 9; ++i) {
        // Even positions are bars and odd ones spaces. "0" with widths 000110100 becomes
        // 101001101101, and the gap makes it 10100110110100.
        const QChar vari = i % 2 == 0 ? QLatin1Char('1') : QLatin1Char('0');
        moduulit += QString(elementit->at(i) == u'1' ? 2 : 1, vari);
    }
    return moduulit + QStringLiteral("00");
}

}  // namespace

QString fe_Koodi39Kuvio(const QString& teksti)
{
    QString kuvio;
    // The asterisks are the start and stop characters of Code 39, so callers pass the bare text.
    // "AB1" gives 5 * 14 = 70 modules, or 0.644 inches.
    for (const QChar merkki : QStringLiteral("*") + teksti + QStringLiteral("*")) kuvio += koodi39Merkki(merkki);
    return kuvio;
}

void se_TulostaViivakoodi39(const QString& teksti)
{
    const QString kuvio = fe_Koodi39Kuvio(teksti);
    print::Printer& p = print::current();
    const int skaala = p.scaleMode();
    const bool lapinakyva = p.fontTransparent();
    p.setScaleMode(print::vbInches);
    p.setFontTransparent(false);
    p.setFontBold(false);
    p.setFontItalic(false);
    p.setFontUnderline(false);
    // Read after the switch to inches, because the module width and bar height are in inches.
    const double x0 = p.currentX();
    const double y0 = p.currentY();

    // Adjacent black modules make one bar, drawn as one rectangle.
    for (qsizetype alku = kuvio.indexOf(u'1'); alku >= 0; alku = kuvio.indexOf(u'1', alku)) {
        // The end is one past the last black module, so a wide bar of two modules is drawn 0.0184
        // inches wide.
        qsizetype loppu = alku;
        while (loppu < kuvio.size() && kuvio[loppu] == u'1') ++loppu;
        p.fillRect(x0 + alku * moduulinLeveys, y0, x0 + loppu * moduulinLeveys, y0 + viivanKorkeus);
        alku = loppu;
    }

    const QString fontti = p.fontName();
    const double koko = p.fontSize();
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(7);
    const QString merkit = QStringLiteral("*") + teksti + QStringLiteral("*");
    for (qsizetype i = 0; i < merkit.size(); ++i) {
        // Starts each caption character 4 modules into its 14: the second one begins at module 18,
        // 0.1656 inches from the left edge.
        p.setCurrentX(x0 + (koodi39Moduuleja * i + 4) * moduulinLeveys);
        // Set again for each character, because printLine moves down a line.
        p.setCurrentY(y0 + viivanKorkeus);
        p.printLine(merkit.mid(i, 1));
    }
    // The caller's scale goes back together with its font and transparency, so that its later
    // positions are read in its own units.
    p.setScaleMode(skaala);
    p.setFontTransparent(lapinakyva);
    p.setFontName(fontti);
    p.setFontSize(koko);
}
