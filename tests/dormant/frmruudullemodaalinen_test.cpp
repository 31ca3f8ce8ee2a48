/*
 * Opens a modal report window over a small jet table and checks its column sums, its column widths
 * and hiding, and the message for an empty recordset. The fixture fills the table before each
 * test. nayta registers a callback before it makes the report call, so the expectations run while
 * the window is open, and the callback then closes it. The empty case registers none, as no window
 * is expected there.
 */
#include "dormant/frmruudullemodaalinen.h"

#include "core/globals.h"
#include "dormant/euro_leikepoyta.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/form_state.h"
#include "platform/vb/strings.h"
#include "support/modal.h"
#include "support/testenv.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

using dormant::frmRuudulleModaalinen;

class RuudulleModaalinen : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        kanta = jet::Database::create(rootPath(QStringLiteral("raportti.tmp")));
        kanta.execute(QStringLiteral("CREATE TABLE R (Nimi TEXT(30), Myyntihinta DOUBLE, Kpl LONG, Ostohinta DOUBLE, "
                                     "Summa DOUBLE, Pvm DATETIME, Huom TEXT(20))"));
        // Row i has the price i.5, so Myyntihinta adds up to 465 + 15 = 480, Ostohinta to 30 × 2 =
        // 60 and Summa to 30 × 0.5 = 15.
        for (int i = 1; i <= 30; ++i)
            kanta.execute(QStringLiteral("INSERT INTO R VALUES ('Tuote %1', %1.5, %1, 2, 0.5, #3/1/2024#, 'x')").arg(i));
    }

    // Shows the report modally and looks at the window while it is open.
    void nayta(const std::function<void(frmRuudulleModaalinen&)>& katso,
               const std::optional<QString>& otsikko = std::nullopt)
    {
        // Stays false if the window never comes up; without it a test could pass with none of its
        // expectations run.
        bool katsottu = false;
        modal::answer<frmRuudulleModaalinen>([&](frmRuudulleModaalinen& ikkuna) {
            katsottu = true;
            katso(ikkuna);
            // A failed ASSERT in katso leaves only that lambda, so the click still comes and the
            // modal call can return.
            ikkuna.cmdSulje()->click();
        });
        dormant::se_RsRuudulleModaalinen(kanta.openRecordset(QStringLiteral("R")), false, otsikko);
        EXPECT_TRUE(katsottu);
    }

    jet::Database kanta;
};

TEST_F(RuudulleModaalinen, SumBoxesStandUnderTheDoubleColumnsOnly)
{
    nayta(
        [](frmRuudulleModaalinen& ikkuna) {
            ikkuna.resize(1000, 600);
            QApplication::processEvents();
            // Kpl is numeric too, but as a LONG it gets no sum. An empty string means that the
            // label exists but is hidden.
            const QStringList odotetut{{}, QStringLiteral("480,00"), {}, QStringLiteral("60,00"),
                                       QStringLiteral("15,00"), {}, {}};
            const ui::Grid grid(ikkuna.grdRuudulle());
            for (int sarake = 0; sarake < 7; ++sarake) {
                QLabel* luukku = ikkuna.lblSumma(sarake);
                ASSERT_NE(luukku, nullptr) << sarake;
                EXPECT_EQ(luukku->isVisible(), !odotetut[sarake].isEmpty()) << sarake;
                EXPECT_EQ(vb::Trim(luukku->text()), odotetut[sarake]) << sarake;
                EXPECT_FALSE(grid.isColumnHidden(sarake));
            }
            // Nothing is clipped: every sum box lies inside the window, under its column.
            for (int sarake : {1, 3, 4}) {
                const QRect luukku = ikkuna.lblSumma(sarake)->geometry();
                EXPECT_TRUE(ikkuna.rect().contains(luukku)) << sarake;
                EXPECT_GE(luukku.top(), ikkuna.SSPanel1()->geometry().bottom());
            }
            EXPECT_TRUE(ikkuna.rect().contains(ikkuna.cmdSulje()->geometry()));
            EXPECT_EQ(ikkuna.windowTitle(), QStringLiteral("Tuloste ruudulle"));
        });
}

TEST_F(RuudulleModaalinen, ColumnsShareTheWidthLessTheMarginAndQfHidesPrices)
{
    gQYProjekti = QStringLiteral("QF");
    nayta(
        [](frmRuudulleModaalinen& ikkuna) {
            const ui::Grid grid(ikkuna.grdRuudulle());
            const QStringList otsikot{"Nimi", "Myyntihinta", "Kpl", "Ostohinta", "Summa", "Pvm", "Huom"};
            for (int sarake = 0; sarake < 7; ++sarake)
                EXPECT_EQ(grid.isColumnHidden(sarake), otsikot[sarake].contains(QStringLiteral("hinta"))) << sarake;
            // 7700 units of 1/1440 inch are 513 pixels at 96 dpi. Seven columns of 1000 leave 700
            // of them over; the tolerance of 20 covers rounding to whole pixels, 15 units each at
            // 96 dpi.
            ikkuna.resize(qRound(7700 * ikkuna.logicalDpiX() / 1440.0), 400);
            ikkuna.tasaaSarakkeet();
            EXPECT_NEAR(grid.columnWidth(0), 1000, 20);
            EXPECT_NEAR(grid.columnWidth(6), 1000, 20);
        },
        QStringLiteral("Hinnasto"));
}

TEST_F(RuudulleModaalinen, EmptyReportSaysSoUnlessAskedNotTo)
{
    auto tyhja = kanta.openRecordset(QStringLiteral("SELECT * FROM R WHERE Kpl = 0"));
    dormant::se_RsRuudulleModaalinen(tyhja);
    dormant::se_RsRuudulleModaalinen(tyhja, true);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Ei tulostettavia rivejä."));
}

}  // namespace
