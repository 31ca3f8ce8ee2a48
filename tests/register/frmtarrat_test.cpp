#include "register/frmtarrat.h"

#include "register/frmrajattu.h"
#include "register/kortisto_fixture.h"
#include "support/modal.h"

#include <QAction>
#include <QLineEdit>

namespace {

class Tarrat : public KortistoIkkunaTesti {};

// The hidden "&Tarrat..." of the subset window asks for the labels of a sheet, 3 across and 7 down
// unless changed, and prints the subset's rows on them.
TEST_F(Tarrat, SubsetAddressLabelsInTheChosenGrid)
{
    openNumberedSellers(3);
    frmRajattu* subset = frmRajattu::ladattu();
    ASSERT_NE(subset, nullptr);
    for (int i = 0; i < 3; ++i) {
        gKortistoRs->setAbsolutePosition(i);
        subset->lisaaKortistonRivi();
    }
    QAction* tarrat = subset->findChild<QAction*>("mnuTarrat");
    ASSERT_NE(tarrat, nullptr);
    EXPECT_FALSE(tarrat->isVisible());
    modal::answer<frmTarrat>([](frmTarrat& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tarrat"));
        EXPECT_EQ(dialog.findChild<QLineEdit*>("txtSaroja")->text(), QStringLiteral("3"));
        EXPECT_EQ(dialog.findChild<QLineEdit*>("txtRiveja")->text(), QStringLiteral("7"));
        dialog.findChild<QLineEdit*>("txtSaroja")->setText("2");
        QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    tarrat->trigger();
    const print::RecordedPage sivu = printers.lastJob().pages.value(0);
    const auto kolmas = sivu.findText(QStringLiteral("Myyjä 3"), true);
    ASSERT_TRUE(kolmas.has_value());
    // The third label opens the second row of two.
    EXPECT_NEAR(kolmas->x, 1, 1e-6);
    EXPECT_NEAR(kolmas->y, 0.3 + 29.7 / 7, 1e-6);
}

}  // namespace
