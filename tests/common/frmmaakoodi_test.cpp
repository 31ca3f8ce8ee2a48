/*
 * Tests the country code picker through fe_ISOMaa, the call that opens it and returns the chosen
 * code. That call blocks while the modal window is open, so pick first leaves the user's part with
 * modal::answer and then makes the call. What can be seen only while the window is open is kept in
 * shown and lines, and gPeruttu tells afterwards whether the user cancelled.
 */
#include "common/frmmaakoodi.h"

#include "common/maakoodit.h"
#include "core/globals.h"
#include "support/modal.h"
#include "support/testenv.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

class FrmMaakoodi : public TestEnv {
protected:
    // Opens the picker through fe_ISOMaa, does the user's part while it is shown and gives
    // back what the picker returned.
    QString pick(const std::function<void(frmMaakoodi&)>& user)
    {
        // Must come before fe_ISOMaa, which does not return until the window closes; the function
        // given here has to close it.
        modal::answer<frmMaakoodi>([&](frmMaakoodi& window) {
            shown = window.isModal() && window.isVisible();
            lines.clear();
            for (int i = 0; i < window.lstMaakoodi()->count(); ++i) lines << window.lstMaakoodi()->item(i)->text();
            user(window);
        });
        return fe_ISOMaa(QString(), QStringLiteral("3"));
    }

    static void click(frmMaakoodi& window, const char* button)
    {
        // The button is looked up by its object name, not its caption.
        QTest::mouseClick(window.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }

    static void select(frmMaakoodi& window, const QString& line)
    {
        const auto found = window.lstMaakoodi()->findItems(line, Qt::MatchExactly);
        // A failure leaves only this helper, so the click after it still runs and closes the
        // window.
        ASSERT_EQ(found.size(), 1) << line.toStdString();
        window.lstMaakoodi()->setCurrentItem(found.first());
    }

    bool shown = false;
    QStringList lines;
};

}  // namespace

TEST_F(FrmMaakoodi, ListsEveryCountryAsNameAndCodeAndGivesTheChosenCode)
{
    // Set to true beforehand, so that the false below proves the picker cleared it.
    gPeruttu = true;
    const QString code = pick([](frmMaakoodi& window) {
        EXPECT_EQ(window.windowTitle(), "Valitse maakoodi");
        select(window, QStringLiteral("Suomi FI"));
        click(window, "cmdVie");
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(code, "FI");
    EXPECT_FALSE(gPeruttu);
    // Asserted, as first() and last() need a filled list.
    ASSERT_EQ(lines.size(), maakooditaulu().size());
    EXPECT_EQ(lines.first(), "Andorra AD");
    EXPECT_TRUE(lines.contains("Bosnia ja Hertsegovina  BA"));  // the name's own trailing blank
    EXPECT_TRUE(lines.contains("Kreikka GR"));
    EXPECT_EQ(lines.last(), "Zimbabwe ZW");
}

TEST_F(FrmMaakoodi, NothingChosenOrCancelledGivesTheEmptyText)
{
    // Accepting without a choice also gives empty text; only gPeruttu, false here, tells it from a
    // cancel.
    EXPECT_EQ(pick([](frmMaakoodi& window) { click(window, "cmdVie"); }), "");
    EXPECT_FALSE(gPeruttu);

    EXPECT_EQ(pick([](frmMaakoodi& window) {
                  select(window, QStringLiteral("Ruotsi SE"));
                  click(window, "cmdPeruuta");
              }),
              "");
    EXPECT_TRUE(gPeruttu);

    // Reset, so that Escape has to set it again and the value left by the button does not count.
    gPeruttu = false;
    EXPECT_EQ(pick([](frmMaakoodi& window) {
                  select(window, QStringLiteral("Ruotsi SE"));
                  QTest::keyClick(&window, Qt::Key_Escape);
              }),
              "");
    EXPECT_TRUE(gPeruttu);
}
