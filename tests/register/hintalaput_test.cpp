#include "register/hintalaput.h"

#include "common/vezuvuvlenu_ean13.h"
#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "support/testenv.h"

#include <algorithm>

namespace {

using print::RecordedOp;
constexpr double tarkkuus = 1e-6;

// A recorded position in millimetres.
double mm(double cm)
{
    return cm * 10;
}

class Hintalaput : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        openCompany();
        gRahayksikko = QStringLiteral("EURO");
        kanta = jet::Database::create(rootPath(QStringLiteral("tuotteet.mdb")));
        kanta.execute(QStringLiteral("CREATE TABLE Tuotteet (Nimi TEXT(50), Hinta TEXT(20), Koodi TEXT(20))"));
        arkki.rivit[0] = rivi(QStringLiteral("TARJOUS"));
        arkki.rivit[2] = rivi(QStringLiteral("Nimi"), 0);
        arkki.vasenReunus = 5;
        arkki.ylareuna = 10;
    }

    static TarranRivi rivi(const QString& lahde, int kentta = -1, int muoto = -1, double koko = 10)
    {
        TarranRivi r;
        r.lahde = lahde;
        r.kentta = kentta;
        r.muoto = muoto;
        r.fontti.name = QStringLiteral("Arial");
        r.fontti.size = koko;
        return r;
    }

    std::shared_ptr<jet::Recordset> tuotteet(int maara, const QString& hinta = QStringLiteral("12,5"),
                                             const QString& koodi = QStringLiteral("4006381333931"))
    {
        for (int i = 1; i <= maara; ++i)
            kanta.execute(
                QStringLiteral("INSERT INTO Tuotteet VALUES ('Tuote %1', '%2', '%3')").arg(i).arg(hinta, koodi));
        auto rs = kanta.openRecordset(QStringLiteral("Tuotteet"));
        if (rs->recordCount() > 0) rs->moveFirst();
        return rs;
    }

    // The labels of the job, page by page: where each "TARJOUS" stood and the name under it.
    struct Tarra {
        int sivu;
        double x, y;  // mm
        QString nimi;
    };
    QList<Tarra> tarrat() const
    {
        QList<Tarra> loydetyt;
        const print::RecordedJob& tyo = printers.lastJob();
        for (int s = 0; s < tyo.pages.size(); ++s) {
            const QList<RecordedOp>& ops = tyo.pages[s].ops;
            for (qsizetype i = 0; i < ops.size(); ++i)
                if (ops[i].kind == RecordedOp::Text && ops[i].text == u"TARJOUS")
                    loydetyt.append({s, mm(ops[i].x), mm(ops[i].y), i + 1 < ops.size() ? ops[i + 1].text : QString()});
        }
        return loydetyt;
    }

    jet::Database kanta;
    TarraArkki arkki;
};

// Labels fill a row from the left and rows from the top: with 3 across and 6 down label 7 opens
// the third row and label 19 a new sheet; two sheets of the same record are 36 labels, and a
// count of 0 still prints one sheet.
TEST_F(Hintalaput, SameRecordFillsWholeSheetsRowByRow)
{
    const auto rs = tuotteet(3);
    rs->moveNext();
    arkki.arkkia = 2;
    tulostaTarrat(*rs, arkki, false);
    QList<Tarra> t = tarrat();
    ASSERT_EQ(t.size(), 36);
    EXPECT_EQ(printers.lastJob().end, print::RecordedJob::Ended);
    EXPECT_EQ(printers.lastJob().pages.size(), 2);
    for (const Tarra& tarra : t) EXPECT_EQ(tarra.nimi, QStringLiteral("Tuote 2"));
    EXPECT_NEAR(t[1].x, 5 + 70, tarkkuus);
    EXPECT_NEAR(t[6].x, 5, tarkkuus);
    EXPECT_NEAR(t[6].y, 10 + 2 * 42.3, tarkkuus);
    EXPECT_EQ(t[17].sivu, 0);
    EXPECT_EQ(t[18].sivu, 1);
    EXPECT_NEAR(t[18].x, 5, tarkkuus);
    EXPECT_NEAR(t[18].y, 10, tarkkuus);

    arkki.arkkia = 0;
    tulostaTarrat(*rs, arkki, false);
    EXPECT_EQ(tarrat().size(), 18);
}

// Every record its labels from the first record on; a test print stops when the first sheet is
// full.
TEST_F(Hintalaput, EachRecordGetsItsLabelsAndATestPrintStopsAtOneSheet)
{
    auto rs = tuotteet(3);
    rs->moveLast();
    arkki.kutakin = true;
    arkki.tarraa = 2;
    tulostaTarrat(*rs, arkki, false);
    QStringList nimet;
    for (const Tarra& tarra : tarrat()) nimet << tarra.nimi;
    EXPECT_EQ(nimet, (QStringList{"Tuote 1", "Tuote 1", "Tuote 2", "Tuote 2", "Tuote 3", "Tuote 3"}));
    EXPECT_EQ(printers.lastJob().pages.size(), 1);

    rs = tuotteet(17);  // 20 in all
    arkki.tarraa = 1;
    tulostaTarrat(*rs, arkki, true);
    EXPECT_EQ(tarrat().size(), 18);
    EXPECT_EQ(printers.lastJob().pages.size(), 1);
}

TEST_F(Hintalaput, NoRecordsIsToldAndNothingPrinted)
{
    const auto rs = tuotteet(0);
    tulostaTarrat(*rs, arkki, false);
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Ei tulostettavaa."});
    EXPECT_TRUE(printers.jobs.isEmpty());
}

TEST_F(Hintalaput, FormatsOfALine)
{
    const struct {
        int muoto;
        const char* teksti;
    } tapaukset[] = {{-1, "12,5"},      {0, "12,5"},        {1, "12,5"},   {2, "12,50"},
                     {3, "12,50 EURO"}, {4, "12,50 euroa"}, {5, "12,50 €"}};
    for (const auto& t : tapaukset)
        EXPECT_EQ(tarranTeksti(QStringLiteral("12,5"), t.muoto), QString::fromUtf8(t.teksti)) << t.muoto;
}

// Each line in its own font, one line of that font below the last; a right-aligned line ends at
// the print area's right edge; a text wider than the area loses its end; an empty source takes
// no room.
TEST_F(Hintalaput, LinesInTheirFontsCutToThePrintArea)
{
    const auto rs = tuotteet(1, QStringLiteral("12,5"));
    arkki.alueenLeveys = 20;  // 11 characters of 10 points (1.764 mm each)
    arkki.rivit[0] = rivi(QStringLiteral("Hinta"), 1, 5, 14);
    arkki.rivit[0].fontti.bold = true;
    arkki.rivit[1] = rivi(QStringLiteral("Nimi"), 0, 1);
    arkki.rivit[2] = rivi(QStringLiteral("Pitkä kiinteä teksti"));
    arkki.rivit[3].fontti.size = 0;  // no source: never read
    arkki.rivit[4] = rivi(QStringLiteral("Koodi"), 2, 1, 8);
    arkki.rivit[4].fontti.italic = true;
    tulostaTarrat(*rs, arkki, true);
    const QList<RecordedOp> ops = printers.lastJob().pages.value(0).ops;
    ASSERT_GE(ops.size(), 4);
    const double pt = 25.4 / 72;  // mm
    EXPECT_EQ(ops[0].text, QStringLiteral("12,50 €"));
    EXPECT_TRUE(ops[0].font.bold);
    EXPECT_EQ(ops[0].font.size, 14);
    EXPECT_NEAR(mm(ops[0].y), 10, tarkkuus);
    EXPECT_EQ(ops[1].text, QStringLiteral("Tuote 1"));
    EXPECT_NEAR(mm(ops[1].x) + 7 * 5 * pt, 5 + 20, tarkkuus);
    EXPECT_NEAR(mm(ops[1].y), 10 + 1.2 * 14 * pt, tarkkuus);
    EXPECT_EQ(ops[2].text, QStringLiteral("Pitkä kiint"));
    EXPECT_NEAR(mm(ops[2].x), 5, tarkkuus);
    EXPECT_EQ(ops[3].text, QStringLiteral("4006381333931"));
    EXPECT_TRUE(ops[3].font.italic);
    EXPECT_NEAR(mm(ops[3].x) + 13 * 4 * pt, 5 + 20, tarkkuus);
    EXPECT_NEAR(mm(ops[3].y), 10 + 1.2 * (14 + 10 + 10) * pt, tarkkuus);
}

// The bar code stands under the last line from the label's left edge, an EAN-13 symbol 2 mm
// lower; a code that is not valid prints the lines without a symbol.
TEST_F(Hintalaput, BarCodeUnderTheLines)
{
    arkki.viivakoodinKentta = 2;
    arkki.ean13 = true;
    const auto rs = tuotteet(1);
    tulostaTarrat(*rs, arkki, true);
    const auto& ops = printers.lastJob().pages.value(0).ops;
    const auto eka = std::find_if(ops.begin(), ops.end(), [](auto& op) { return op.kind == RecordedOp::Rect; });
    ASSERT_NE(eka, ops.end());
    const double alaraja = 10 + 2 * 1.2 * 10 * 25.4 / 72;
    EXPECT_NEAR(mm(eka->y), alaraja + 2, tarkkuus);
    EXPECT_NEAR(mm(eka->x), 5 + 85 * 25.4 / 600, 1e-3);
    EXPECT_EQ(std::count_if(ops.begin(), ops.end(), [](auto& op) { return op.kind == RecordedOp::Rect; }) % 18, 0);

    arkki.ean13 = false;
    tulostaTarrat(*rs, arkki, true);
    const auto& koodi39 = printers.lastJob().pages.value(0).ops;
    const auto palkki =
        std::find_if(koodi39.begin(), koodi39.end(), [](auto& op) { return op.kind == RecordedOp::Rect; });
    ASSERT_NE(palkki, koodi39.end());
    EXPECT_NEAR(mm(palkki->x), 5, tarkkuus);
    EXPECT_NEAR(mm(palkki->y), alaraja, tarkkuus);

    kanta.execute(QStringLiteral("UPDATE Tuotteet SET Koodi = '4006381333932'"));
    arkki.ean13 = true;
    const auto vaara = kanta.openRecordset(QStringLiteral("Tuotteet"));
    vaara->moveFirst();
    tulostaTarrat(*vaara, arkki, true);
    const auto& ilman = printers.lastJob().pages.value(0).ops;
    EXPECT_TRUE(std::none_of(ilman.begin(), ilman.end(), [](auto& op) { return op.kind == RecordedOp::Rect; }));
    EXPECT_EQ(printers.lastJob().texts().count(QStringLiteral("TARJOUS")), 18);
}

}  // namespace
