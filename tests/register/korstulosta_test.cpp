#include "register/korstulosta.h"

#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/print/printers.h"
#include "support/testenv.h"

namespace {

using print::RecordedOp;
constexpr double tarkkuus = 1e-6;
constexpr double cmPisteessa = 2.54 / 72;

class KoRsTulosta : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        openCompany();
        kanta = jet::Database::create(rootPath(QStringLiteral("osoitteet.mdb")));
        kanta.execute(
            QStringLiteral("CREATE TABLE Osoitteet (Nimi TEXT(50), Katu TEXT(50), Paikka TEXT(50), Maa TEXT(20), "
                           "Puhelin TEXT(20))"));
    }
    jet::Database kanta;
};

// The value ends at the column's right edge; one wider than the column loses characters from its
// end, in the caller's variable too. Null and a width of 0 print nothing.
TEST_F(KoRsTulosta, RightAlignedValueEndsAtTheColumnEdge)
{
    print::Printer& p = print::current();
    p.setScaleMode(print::vbCentimeters);
    p.setFontSize(10);  // 5 points a character
    const double merkki = 5 * cmPisteessa;
    p.setCurrentX(2);
    QVariant arvo = QStringLiteral("12,50");
    EXPECT_TRUE(TulostaOikeaanReunaan(arvo, 3));
    p.setCurrentX(2);
    QVariant pitka = QStringLiteral("Hyvin pitkä nimi");
    EXPECT_TRUE(TulostaOikeaanReunaan(pitka, 10 * merkki + 0.01));
    QVariant tyhja;
    EXPECT_TRUE(TulostaOikeaanReunaan(tyhja, 3));
    QVariant nollaan = QStringLiteral("x");
    EXPECT_TRUE(TulostaOikeaanReunaan(nollaan, 0));
    p.endDoc();

    const QList<RecordedOp> ops = printers.lastJob().pages.value(0).ops;
    ASSERT_EQ(ops.size(), 2);
    EXPECT_EQ(ops[0].text, QStringLiteral("12,50"));
    EXPECT_NEAR(ops[0].x + 5 * merkki, 2 + 3, tarkkuus);
    EXPECT_EQ(ops[1].text, QStringLiteral("Hyvin pitk"));
    EXPECT_EQ(pitka.toString(), QStringLiteral("Hyvin pitk"));
    EXPECT_NEAR(ops[1].x + 10 * merkki, 2 + 10 * merkki + 0.01, tarkkuus);
}

// Address labels: C x R labels of an A4 sheet, four lines of the first four fields each cut to the
// label width less 1.8 cm, a new sheet when one is full.
TEST_F(KoRsTulosta, AddressLabelsFillA4SheetsRowByRow)
{
    for (int i = 1; i <= 22; ++i)
        kanta.execute(
            QStringLiteral("INSERT INTO Osoitteet VALUES ('Yritys %1 Osakeyhtiö Ab', 'Katu %1', '00100 Helsinki', "
                           "'Suomi', '09 123')")
                .arg(i));
    const auto rs = kanta.openRecordset(QStringLiteral("Osoitteet"));
    TarratPaperille(*rs, 3, 7);
    const print::RecordedJob& tyo = printers.lastJob();
    EXPECT_EQ(tyo.end, print::RecordedJob::Ended);
    ASSERT_EQ(tyo.pages.size(), 2);
    const QList<RecordedOp>& sivu = tyo.pages[0].ops;
    ASSERT_EQ(sivu.size(), 21 * 4);
    const double rivi = 1.2 * 10 * cmPisteessa;
    // Label 5: row 1, column 1.
    const RecordedOp& nimi = sivu[4 * 4];
    EXPECT_EQ(nimi.font.name, QStringLiteral("Times New Roman"));
    EXPECT_NEAR(nimi.x, 1 + 7, tarkkuus);
    EXPECT_NEAR(nimi.y, 0.3 + 29.7 / 7, tarkkuus);
    // 7 - 1.8 cm holds 29 characters of 5 points.
    EXPECT_EQ(nimi.text, QStringLiteral("Yritys 5 Osakeyhtiö Ab"));
    EXPECT_EQ(sivu[4 * 4 + 3].text, QStringLiteral("Suomi"));
    EXPECT_NEAR(sivu[4 * 4 + 3].y, nimi.y + 3 * rivi, tarkkuus);
    EXPECT_EQ(tyo.pages[1].texts().first(), QStringLiteral("Yritys 22 Osakeyhtiö Ab"));
    EXPECT_NEAR(tyo.pages[1].ops.first().y, 0.3, tarkkuus);

    TarratPaperille(*kanta.openRecordset(QStringLiteral("SELECT * FROM Osoitteet WHERE Nimi = 'x'")), 3, 7);
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Ei tulostettavaa."});
}

TEST_F(KoRsTulosta, AddressLabelsCutToTheLabel)
{
    kanta.execute(QStringLiteral("INSERT INTO Osoitteet VALUES ('Hyvin pitkän nimen yritys', 'K', 'P', 'M', 'X')"));
    TarratPaperille(*kanta.openRecordset(QStringLiteral("Osoitteet")), 5, 10);
    // 21 / 5 - 1.8 = 2.4 cm: 13 characters of 5 points.
    EXPECT_EQ(printers.lastJob().texts().first(), QStringLiteral("Hyvin pitkän "));
}

}  // namespace
