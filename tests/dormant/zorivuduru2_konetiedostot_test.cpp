/*
 * Tests turning machine-made files into something readable: reference payment records into report
 * lines, and a letter file into printed pages. Records are built by position and converted one by
 * one, with a buffer collecting the rules that some of them write to the report. Letters are
 * written to disk in the DOS code page, printed through the recording printer, and checked for
 * page count, text, position and font.
 */
#include "dormant/zorivuduru2_konetiedostot.h"

#include "platform/os/codepage.h"
#include "platform/print/recording.h"
#include "support/testenv.h"

#include <QBuffer>

namespace {

using namespace dormant;

class KoneTiedostot : public TestEnv {};

// A record of the reference-payment file, its fields laid at their 1-based positions.
QString tietue(std::initializer_list<std::pair<int, const char*>> kentat)
{
    // Starts as 90 blanks, and each field replaces as many characters as it has itself, so the
    // width stays at 90 as long as the fields fit. Values are decoded from UTF-8 first, so Ä takes
    // one position and not two.
    QString t(90, u' ');
    for (const auto& [paikka, arvo] : kentat) {
        const QString kentta = QString::fromUtf8(arvo);
        t.replace(paikka - 1, kentta.size(), kentta);
    }
    return t;
}

TEST_F(KoneTiedostot, ReferencePaymentRecordsAsReportLines)
{
    QBuffer raportti;
    raportti.open(QIODevice::WriteOnly);
    struct Tapaus {
        QString tietue;
        QString odotettu;
        // How many dashed rules the record is expected to add to raportti; the text itself is
        // returned.
        int viivoja;
    };
    // Amounts are in cents, so 0000012345 shows as 123,45, and references lose their leading zeros
    // before being padded to 20. In the "9" records, correction and failure counts appear only
    // when they are not zero. With all counts zero the text is empty but the rule is still
    // written. The last row loses its closing comma and space.
    const Tapaus tapaukset[] = {
        {tietue({{1, "0050101"}, {14, "123456789"}, {23, "EABCDEFGHIJ"}}), QStringLiteral("1.1.2005, 123456789, ABCDEFGHI"), 0},
        {tietue({{1, "3"}, {22, "241205"}, {44, "00000000000000012345"}, {64, "MEIKÄLÄINEN"}, {78, "0000012345"},
                 {88, "1"}, {90, "A"}}),
         QStringLiteral("MEIKÄLÄINEN ") + u' ' + QStringLiteral("12345").leftJustified(20) + u' '
             + QStringLiteral("5.12.2024 ") + QStringLiteral(" 1  A ") + QStringLiteral("     123,45"),
         0},
        // A date part "00" shows empty.
        {tietue({{1, "5"}, {22, "240001"}, {44, "00000000000000000042"}, {64, "AB"}, {78, "0000000042"}}),
         QStringLiteral("AB").leftJustified(12) + u' ' + QStringLiteral("42").leftJustified(20) + u' '
             + QStringLiteral("1..2024").leftJustified(10) + QStringLiteral("      ") + QStringLiteral("       0,42"),
         0},
        {tietue({{1, "9000012"}, {8, "00000123456"}, {19, "000000"}, {25, "00000000000"}, {36, "000000"},
                 {42, "00000000000"}}),
         QStringLiteral("Tapahtumia 12 kpl, maksuja 1234,56e"), 1},
        {tietue({{1, "9000001"}, {8, "00000000100"}, {19, "000002"}, {25, "00000000200"}, {36, "000003"},
                 {42, "00000000300"}}),
         QStringLiteral("Tapahtumia 1 kpl, maksuja 1,00e, oikaisuja 2 kpl, 2,00e, epäonnistuneita suoraveloituksia 3 kpl, 3,00e "), 1},
        {tietue({{1, "9000000"}, {8, "00000000000"}, {19, "000000"}, {25, "00000000000"}, {36, "000000"},
                 {42, "00000000000"}}),
         QStringLiteral(""), 1},
        {QStringLiteral("1tunnus, "), QStringLiteral("1tunnus"), 0},
    };
    int viivoja = 0;
    for (const Tapaus& t : tapaukset) {
        EXPECT_EQ(fe_KtlTietueTekstiksi(t.tietue, raportti), t.odotettu) << t.tietue.toStdString();
        viivoja += t.viivoja;
    }
    const QByteArray viiva = QByteArray(80, '-') + "\r\n";
    // The buffer is shared by all rows, so its content is compared once at the end: the three "9"
    // records give three rules of 80 dashes.
    EXPECT_EQ(raportti.data(), viiva.repeated(viivoja));
}

class Kirjeet : public TestEnv {
protected:
    QString kirjetiedosto(const QStringList& rivit)
    {
        const QString polku = rootPath(QStringLiteral("kirjeet.txt"));
        // Written in code page 850, where ä is a single byte; "Lihava ä" comes out right only if
        // the reader decodes the same page.
        writeBytes(polku, os::encode(rivit.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), os::CodePage::Dos850));
        return polku;
    }
    static QStringList kirje(int n)
    {
        // The first two characters of a text line are controls and are not printed. The first sets
        // the vertical place: "1" and "2" go to fixed layout lines and a blank moves down from the
        // line before. The second picks the font, 8 being bold 9 point here.
        return {QStringLiteral("EPLK%1").arg(n), QStringLiteral("10Kirje %1").arg(n), QStringLiteral(" 0Rivi"),
                QStringLiteral("28Lihava ä")};
    }
};

TEST_F(Kirjeet, LetterPrintFilePrintsAPageALetterAtItsLayoutPlaces)
{
    QStringList rivit;
    for (int n = 1; n <= 5; ++n) rivit << kirje(n);
    // The extra "E" line opens no page: five letters still give five pages, and the line after it
    // lands on the fifth.
    rivit << QStringLiteral("Eohitettava") << QStringLiteral("2QSama rivi");
    const QString polku = kirjetiedosto(rivit);
    // A limit of 2 prints three letters, and 0 prints them all.
    se_TulostaKirjetiedosto(polku, 2);
    const print::RecordedJob& kolme = printers.lastJob();
    ASSERT_EQ(kolme.pages.size(), 3);
    EXPECT_EQ(kolme.end, print::RecordedJob::Ended);
    EXPECT_EQ(kolme.pages[2].texts(), (QStringList{"Kirje 3", "Rivi", "Lihava ä"}));

    se_TulostaKirjetiedosto(polku, 0);
    const print::RecordedJob& kaikki = printers.lastJob();
    ASSERT_EQ(kaikki.pages.size(), 5);
    const print::RecordedPage& sivu = kaikki.pages[0];
    const double m10 = 10 * 0.5 * 2.54 / 72;  // "M" in 10 points
    const auto otsikko = sivu.findText(QStringLiteral("Kirje 1"));
    ASSERT_TRUE(otsikko);
    EXPECT_NEAR(otsikko->x, 8 * m10 + 0.6, 1e-6);
    EXPECT_NEAR(otsikko->y, 1 / 2.4, 1e-6);
    EXPECT_EQ(otsikko->font.name, QStringLiteral("Courier New"));
    const auto rivi = sivu.findText(QStringLiteral("Rivi"));
    ASSERT_TRUE(rivi);
    EXPECT_NEAR(rivi->x, otsikko->x, 1e-6);
    EXPECT_GT(rivi->y, otsikko->y);
    const auto lihava = sivu.findText(QStringLiteral("Lihava ä"));
    ASSERT_TRUE(lihava);
    EXPECT_TRUE(lihava->font.bold);
    EXPECT_EQ(lihava->font.size, 9);
    EXPECT_NEAR(lihava->y, 9 / 2.4, 1e-6);
    // The last letter's "2" line stands on the layout line already set: it overprints.
    const auto sama = kaikki.pages[4].findText(QStringLiteral("Sama rivi"));
    ASSERT_TRUE(sama);
    EXPECT_NEAR(sama->y, 9 / 2.4, 1e-6);
    // The bold 9 point font of the line before must not carry over to this one.
    EXPECT_EQ(sama->font.size, 10);
    EXPECT_FALSE(sama->font.bold);
}

}  // namespace
