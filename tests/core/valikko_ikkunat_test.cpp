/*
 * Checks two duties of the menu and button helpers. A window whose shared handler raises an error
 * on its first run is used once through its menu item and once through its button; both ways must
 * end in one problem report and leave the window usable. The second test gives a menu and a button
 * the same access key and checks that the button gets it while the menu is hidden. Reports are
 * collected in the prompts object of TestEnv.
 */
#include "core/valikko_ikkunat.h"

#include "platform/ui/handler_trap.h"
#include "platform/vb/error.h"
#include "support/testenv.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window whose menu item and button fail on their first use and work after it.
class Koeikkuna : public QMainWindow {
public:
    Koeikkuna()
    {
        setObjectName(QStringLiteral("frmKoe"));
        QMenu* menu = valikot::valikko(menuBar(), QStringLiteral("mnuTiedosto"), QStringLiteral("&Tiedosto"));
        kohta = valikot::kohta(menu, QStringLiteral("mnuKoe"), QStringLiteral("&Koe"), [this] { aja(); });
        painike = new QPushButton(QStringLiteral("Koe"), this);
        painike->setObjectName(QStringLiteral("cmdKoe"));
        setCentralWidget(painike);
        ui::onClicked(painike, this, &Koeikkuna::aja);
    }

    void aja()
    {
        // The count goes up before the error is raised, so the second use sees 2 and passes.
        if (++ajettu == 1) vb::raise(5);
    }

    QAction* kohta;
    QPushButton* painike;
    int ajettu = 0;
};

using VartioituKasittelija = TestEnv;

}  // namespace

TEST_F(VartioituKasittelija, FailuresOfMenuItemsAndButtonsAreReportedAndTheWindowGoesOn)
{
    const struct {
        const char* nimi;
        std::function<void(Koeikkuna&)> kayta;
        const char* rutiini;
    } tapaukset[] = {
        {"menu item", [](Koeikkuna& w) { w.kohta->trigger(); }, "mnuKoe_Click"},
        {"button", [](Koeikkuna& w) { QTest::mouseClick(w.painike, Qt::LeftButton); }, "cmdKoe_Click"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        // Both cases share one fixture, so reports of the earlier case would spoil the count
        // below.
        prompts.problems.clear();
        Koeikkuna ikkuna;
        ikkuna.show();
        t.kayta(ikkuna);
        ASSERT_EQ(prompts.problems.size(), 1);
        EXPECT_TRUE(prompts.problems[0].message.contains("(virhe 5)"));
        // The module is the window's object name and the routine is the control's name with _Click
        // added, so cmdKoe gives cmdKoe_Click.
        EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("Moduulista   frmKoe")));
        EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("Rutiinista     ") + t.rutiini));
        t.kayta(ikkuna);
        EXPECT_EQ(ikkuna.ajettu, 2);
        EXPECT_EQ(prompts.problems.size(), 1);
    }
    prompts.problems.clear();
}

TEST(Valikot, AHiddenMenuTakesNoAccessKeyFromAButtonAndGetsItBackWhenShown)
{
    QMainWindow ikkuna;
    QMenu* tyovaihe = valikot::valikko(ikkuna.menuBar(), QStringLiteral("mnuTyovaihe"), QStringLiteral("Työ&vaihe"));
    tyovaihe->addAction(QStringLiteral("&Ostolaskut"));
    auto* paivita = new QPushButton(QStringLiteral("Päi&vitä"), &ikkuna);
    ikkuna.setCentralWidget(paivita);
    int painettu = 0;
    QObject::connect(paivita, &QPushButton::clicked, [&painettu] { ++painettu; });
    ikkuna.show();
    QApplication::setActiveWindow(&ikkuna);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ikkuna));

    tyovaihe->menuAction()->setVisible(false);
    QCoreApplication::processEvents();
    // Alt+V is claimed by both Työ&vaihe and Päi&vitä, so a menu that kept its key while hidden
    // would leave the button unpressed.
    QTest::keyClick(&ikkuna, Qt::Key_V, Qt::AltModifier);
    // The key presses the button as a click of its own, shown pressed for a moment first.
    EXPECT_TRUE(QTest::qWaitFor([&painettu] { return painettu == 1; }));
    tyovaihe->menuAction()->setVisible(true);
    EXPECT_EQ(tyovaihe->title(), QStringLiteral("Työ&vaihe"));
}
