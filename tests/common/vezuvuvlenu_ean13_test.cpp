#include "common/vezuvuvlenu_ean13.h"

#include "platform/print/printers.h"
#include "platform/print/recording.h"
#include "support/barcode.h"
#include "support/testenv.h"

#include <algorithm>
#include <cmath>

namespace {

using print::RecordedOp;

TEST(Ean13, CheckDigitAndTheReasonsACodeIsRefused)
{
    EXPECT_EQ(fe_EanTarkiste(QStringLiteral("4006381333931")), QStringLiteral("1"));
    EXPECT_EQ(fe_EanTarkiste(QStringLiteral("0036000291452")), QStringLiteral("2"));
    EXPECT_EQ(fe_EanTarkiste(QStringLiteral("9780201379624")), QStringLiteral("4"));
    EXPECT_EQ(fe_EanTarkiste(QStringLiteral("0000000000000")), QStringLiteral("0"));

    const struct {
        const char* koodi;
        const char* syy;
    } tapaukset[] = {
        {"4006381333931", ""},
        {"400638133393", "Ean koodin pituuden tulee olla 13. Pituus on nyt 12"},
        {"", "Ean koodin pituuden tulee olla 13. Pituus on nyt 0"},
        // A letter where a 0 stood keeps the check digit right: the last such letter is named.
        {"4AB6381333931", " kielletty merkki 'B' ( 3). EAN koodissa voi olla vain numeroita."},
        {"4006381333932", "EAN koodin tarkiste väärin, pitää olla 1"},
        {"400638133393X", "EAN koodin tarkiste väärin, pitää olla 1"},
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(fe_TarkistaEan13(QString::fromUtf8(t.koodi)), QString::fromUtf8(t.syy)) << t.koodi;
}

TEST(Ean13, PatternOfNinetyFiveModulesWithTheFirstDigitsParity)
{
    EXPECT_EQ(fe_Ean13Pariteetti(QStringLiteral("4")), QStringLiteral("ABAABB"));
    EXPECT_EQ(fe_Ean13Pariteetti(QStringLiteral("0")), QStringLiteral("AAAAAA"));
    EXPECT_EQ(fe_Ean13KoodiA(QStringLiteral("x")), QString());
    EXPECT_EQ(fe_Ean13KoodiC(QStringLiteral("12")), QString());

    const QString kuvio = fe_Ean13Viivat(QStringLiteral("4006381333931"));
    ASSERT_EQ(kuvio.size(), 95);
    EXPECT_TRUE(kuvio.startsWith(QStringLiteral("101")));
    EXPECT_EQ(kuvio.mid(45, 5), QStringLiteral("01010"));
    EXPECT_TRUE(kuvio.endsWith(QStringLiteral("101")));
    // Digits 2 to 7 ("006381") in the sets A, B, A, A, B, B; digits 8 to 13 in set C.
    EXPECT_EQ(kuvio.mid(3, 42),
              fe_Ean13KoodiA("0") + fe_Ean13KoodiB("0") + fe_Ean13KoodiA("6") + fe_Ean13KoodiA("3")
                  + fe_Ean13KoodiB("8") + fe_Ean13KoodiB("1"));
    EXPECT_EQ(kuvio.mid(50, 7), fe_Ean13KoodiC("3"));
    EXPECT_EQ(fe_Ean13Viivat(QStringLiteral("40063813339")), QString());
}

// The patterns read back as their codes through an independent bar code reader.
TEST(Ean13, PatternsDecodeWithAStandardReader)
{
    if (barcodeReader().isEmpty()) GTEST_SKIP() << "zbarimg (zbar-tools) missing";
    for (const QString& koodi :
         {QStringLiteral("4006381333931"), QStringLiteral("6412345678907"), QStringLiteral("9780201379624"),
          QStringLiteral("5901234123457"), QStringLiteral("0036000291452")}) {
        ASSERT_TRUE(fe_TarkistaEan13(koodi).isEmpty()) << koodi.toStdString();
        EXPECT_EQ(decodeBarcode(fe_Ean13Viivat(koodi), QStringLiteral("ean13")), koodi);
    }
}

class Ean13Piirto : public TestEnv {
protected:
    static constexpr double cmPikselissa = 2.54 / 600;
    static int pikseleina(double cm) { return int(std::lround(cm / cmPikselissa)); }

    QList<RecordedOp> piirra(const QString& koodi, double korkeus)
    {
        print::Printer& p = print::current();
        p.setScaleMode(print::vbCentimeters);
        p.setFontName(QStringLiteral("Times New Roman"));
        p.setFontSize(10);
        p.setCurrentX(1);
        p.setCurrentY(2);
        se_TulostaEan13(koodi, 0, korkeus);
        EXPECT_EQ(p.scaleMode(), print::vbCentimeters);
        EXPECT_EQ(p.fontName(), QStringLiteral("Times New Roman"));
        EXPECT_EQ(p.fontSize(), 10);
        EXPECT_TRUE(p.fontTransparent());
        p.endDoc();
        return printers.jobs.isEmpty() ? QList<RecordedOp>() : printers.lastJob().pages.value(0).ops;
    }
};

// At 600 dots per inch: modules of 8 pixels, a quiet zone of 85, bars of 425 and guard bars of
// 464 pixels for a height of 1.8 cm; dark modules side by side touch.
TEST_F(Ean13Piirto, StandardModuleQuietZoneAndBarHeightsInPrinterPixels)
{
    const QList<RecordedOp> ops = piirra(QStringLiteral("4006381333931"), 1.8);
    QList<RecordedOp> palkit;
    QStringList numerot;
    for (const RecordedOp& op : ops) {
        if (op.kind == RecordedOp::Rect) palkit.append(op);
        if (op.kind == RecordedOp::Text) numerot.append(op.text);
    }
    EXPECT_EQ(numerot, (QStringList{"4", "006381", "333931"}));
    const QString kuvio = fe_Ean13Viivat(QStringLiteral("4006381333931"));
    ASSERT_EQ(palkit.size(), kuvio.count(u'1'));
    const int x0 = pikseleina(1);
    EXPECT_EQ(pikseleina(palkit.first().x) - x0, 85);
    int k = 0;
    for (const RecordedOp& palkki : palkit) {
        k = int(kuvio.indexOf(u'1', k)) + 1;
        EXPECT_EQ(pikseleina(palkki.x) - x0, 85 + (k - 1) * 8) << k;
        EXPECT_EQ(pikseleina(palkki.x2 - palkki.x), 8) << k;
        const bool vartija = k <= 3 || (k >= 46 && k <= 50) || k >= 93;
        EXPECT_EQ(pikseleina(palkki.y2 - palkki.y), vartija ? 464 : 425) << k;
    }
    const auto oikea = std::max_element(ops.begin(), ops.end(), [](auto& a, auto& b) { return a.x2 < b.x2; });
    EXPECT_EQ(pikseleina(oikea->x2) - x0, 85 + 95 * 8);
}

// A 12-digit UPC-A code is printed as the EAN-13 code with a leading 0, which is not printed; a
// code that is not valid draws nothing.
TEST_F(Ean13Piirto, UpcCodeGetsALeadingZeroAndABadCodeDrawsNothing)
{
    const QList<RecordedOp> ops = piirra(QStringLiteral(" 036000291452 "), 0);
    QStringList numerot;
    for (const RecordedOp& op : ops)
        if (op.kind == RecordedOp::Text) numerot.append(op.text);
    EXPECT_EQ(numerot, (QStringList{"036000", "291452"}));
    // The standard height: the first bar is a guard bar of 24.50 mm.
    const auto palkki = std::find_if(ops.begin(), ops.end(), [](auto& op) { return op.kind == RecordedOp::Rect; });
    ASSERT_NE(palkki, ops.end());
    EXPECT_EQ(pikseleina(palkki->y2 - palkki->y), 578);

    printers.jobs.clear();
    for (const QString& huono : {QStringLiteral("4006381333932"), QStringLiteral("40063813339"), QStringLiteral("ABC")})
        EXPECT_TRUE(piirra(huono, 1.8).isEmpty()) << huono.toStdString();
}

}  // namespace
