/*
 * Drives the window that turns a bank account number into its IBAN and BIC, by typing an account
 * or by letting the clipboard watch find one, and reads the blocks it writes to the result list. A
 * test calls open() before it touches a control, and the fixture follows the window through a
 * QPointer, as the window is deleted after it closes. Settings and the list are tested by closing
 * the window and opening a new one.
 */
#include "common/frmsepaksi.h"

#include "core/globals.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/form_state.h"
#include "platform/vb/datetime.h"
#include "platform/vb/format.h"
#include "support/focus.h"
#include "support/named_control.h"
#include "support/testenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class Sepaksi : public TestEnv {
protected:
    void TearDown() override
    {
        if (window) window->close();
        // deleteLater is carried out by an event loop, and none runs here, so the deletion is
        // delivered by hand. The window is then gone before TestEnv clears up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestEnv::TearDown();
    }

    void open() { window = frmSepaksi::avaa(); }
    void reopen()
    {
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A null pointer proves that the old window is destroyed, so what the next one shows was
        // stored outside it. A failed assertion leaves only this helper, not the test that called
        // it.
        ASSERT_TRUE(window.isNull());
        open();
    }

    template <class T>
    T* control(const char* name) const
    {
        return namedControl<T>(*window, name);
    }

    // The text is set and Return pressed in the field itself; the tests start a conversion this
    // way, not with cmdMuunna.
    void convert(const QString& account)
    {
        control<QLineEdit>("txtTili")->setText(account);
        QTest::keyClick(control<QLineEdit>("txtTili"), Qt::Key_Return);
    }

    // The text is split at CR LF, so an empty list gives one empty string and not an empty
    // QStringList.
    QStringList results() const
    {
        return ui::Control(control<QPlainTextEdit>("txtTulos")).text().split(QStringLiteral("\r\n"));
    }
    std::string list() const { return results().join(u'|').toStdString(); }

    // The timeout signal is private to QTimer, so it is raised by name through the meta-object.
    // The watch then runs at once, without waiting for the interval.
    void tick() { ASSERT_TRUE(QMetaObject::invokeMethod(control<QTimer>("Timer1"), "timeout")); }
    QColor watchColour() const { return control<QLabel>("lblLeikep")->palette().color(QPalette::Window); }

    QPointer<frmSepaksi> window;
};

// Closes each result block, so counting these lines counts the blocks in the list.
const QString rule(58, u'-');

}  // namespace

TEST_F(Sepaksi, ADomesticAccountTypedEitherWayGivesItsIbanBicAndBank)
{
    open();
    // With this off, each conversion replaces the list, so results() holds one block only.
    control<QCheckBox>("chkSailyta")->setChecked(false);

    const QString today = vb::Format(vb::Now(), QStringLiteral("d.m.yyyy, "));
    convert(QStringLiteral("400100-125"));
    const QStringList domestic = results();
    convert(QStringLiteral("fi59 4001 0010 0000 25"));
    const QStringList fromIban = results();

    // The header line plus the twelve lines compared below. The nine digits 400100125 become
    // fourteen by five zeros after the seventh, 4001001 00000 25, and the IBAN is FI59 in front of
    // these.
    ASSERT_EQ(domestic.size(), 13);
    EXPECT_TRUE(domestic[0].startsWith(QStringLiteral("Muunnettava tili: 400100-125    (") + today)) << list();
    EXPECT_EQ(
        domestic.mid(1).join(u'|').toStdString(),
        (QStringList{QString(), "IBAN: FI59 4001 0010 0000 25", "BIC:  ITELFIHH", QString(), "IBAN: FI5940010010000025",
                     "BIC:  ITELFIHH", QString(), "Tilinumero selväkielisenä: 400100-125",
                     "Tilinumero konekielisenä:  40010010000025", QString(), "Pankkiryhmä: Säästöpankki", rule})
            .join(u'|')
            .toStdString());
    // The header repeats the account as typed, lower case and spaces included; from the next line
    // on, both ways of typing must give the same block.
    EXPECT_TRUE(fromIban[0].startsWith(QStringLiteral("Muunnettava tili: fi59 4001 0010 0000 25    (")));
    EXPECT_EQ(fromIban.mid(1), domestic.mid(1));
    EXPECT_EQ(window->focusWidget(), control<QLineEdit>("txtTili"));
}

TEST_F(Sepaksi, TabGoesFromTheAccountThroughTheResultsDownTheButtons)
{
    // Four Tab steps give five names, as the starting field is counted too.
    EXPECT_EQ(focus::tabWalk(frmSepaksi::lataa(), 4),
              (QStringList{"txtTili", "txtTulos", "cmdLeikepoydalta", "cmdMuunna", "cmdLeikepoydalle"}));
}

TEST_F(Sepaksi, AForeignIbanNamesItsCountryAndAnUnknownTextAddsNothing)
{
    open();
    control<QPlainTextEdit>("txtTulos")->clear();
    convert(QStringLiteral("DE89 3704 0044 0532 0130 00"));
    QStringList lines = results();
    ASSERT_EQ(lines.size(), 8) << list();
    EXPECT_EQ(lines.mid(2, 5).join(u'|').toStdString(),
              "Ulkomainen tili: Saksa|DE89 3704 0044 0532 0130 00|DE89370400440532013000||" + rule.toStdString());

    // One digit off the account that converts in the other tests. It is refused with a message,
    // and the list must keep the German block as it was.
    convert(QStringLiteral("400100-126"));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Tietoa 400100-126 ei tunnistettu suomalaiseksi tai IBAN tilinumeroksi"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("TUNTEMATON TILI"));
    EXPECT_EQ(prompts.messages[0].icon(), ui::vbCritical);
    EXPECT_EQ(results(), lines);
}

TEST_F(Sepaksi, NewBlocksGoOnTopOrReplaceTheList)
{
    open();
    // Cleared first, so the rules counted below belong to blocks this test adds.
    control<QPlainTextEdit>("txtTulos")->clear();
    convert(QStringLiteral("400100-125"));
    convert(QStringLiteral("DE89370400440532013000"));
    QStringList lines = results();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("DE89370400440532013000")));
    EXPECT_EQ(lines.count(rule), 2);

    // From here a conversion replaces the list: the two blocks give way to one, and its rule is
    // then the very last line.
    control<QCheckBox>("chkSailyta")->setChecked(false);
    convert(QStringLiteral("400100-125"));
    lines = results();
    EXPECT_EQ(lines.count(rule), 1);
    EXPECT_EQ(lines.last(), rule);
}

TEST_F(Sepaksi, TheClipboardWatchConvertsEachNewAccountOnce)
{
    // The tab and the space around the number must be gone when it reaches txtTili.
    ui::clipboard().setText(QStringLiteral("\t400100-125 "));
    open();
    control<QPlainTextEdit>("txtTulos")->clear();
    EXPECT_TRUE(control<QTimer>("Timer1")->isActive());

    tick();
    // The clipboard has not changed since the first tick, so the second must add no block.
    tick();
    EXPECT_EQ(results().count(rule), 1) << list();
    EXPECT_EQ(control<QLineEdit>("txtTili")->text(), QStringLiteral("400100-125"));
    EXPECT_EQ(watchColour(), QColor(192, 255, 192));

    ui::clipboard().setText(QStringLiteral("Hyvää päivää"));
    tick();
    EXPECT_EQ(results().count(rule), 1);
    EXPECT_EQ(control<QLabel>("lblLeikep")->text(), QStringLiteral("Hyvää päivää"));
    // Red marks a text that is no account; the pale green above marks one that was converted.
    EXPECT_EQ(watchColour(), QColor(Qt::red));
    EXPECT_TRUE(prompts.messages.isEmpty()) << "the watch never asks";

    control<QCheckBox>("chkLeikeP")->setChecked(false);
    EXPECT_FALSE(control<QTimer>("Timer1")->isActive());
    // isVisibleTo asks whether the label would show if the window did, so the answer does not hang
    // on the window being on screen.
    EXPECT_FALSE(control<QLabel>("lblLeikep")->isVisibleTo(window));
}

TEST_F(Sepaksi, ReopeningShowsTheSameListAndSettingsUnlessTheListIsNotToBeKept)
{
    // The list is saved in the company's folder, so a company has to be open before the window is.
    openCompany(QStringLiteral("yhtio"));
    open();
    control<QCheckBox>("chkLeikeP")->setChecked(false);
    control<QPlainTextEdit>("txtTulos")->clear();
    convert(QStringLiteral("400100-125"));
    convert(QStringLiteral("DE89370400440532013000"));
    const QStringList kept = results();

    reopen();
    EXPECT_TRUE(QFile::exists(rootPath(QStringLiteral("yhtio/sepaksi.txt"))));
    EXPECT_EQ(results(), kept);
    EXPECT_EQ(control<QLineEdit>("txtTili")->text(), QStringLiteral("DE89370400440532013000"));
    EXPECT_FALSE(control<QCheckBox>("chkLeikeP")->isChecked());
    EXPECT_FALSE(control<QLabel>("lblLeikep")->isVisibleTo(window));

    // This drops only the list: the account and the check boxes still come back, so they are
    // stored apart from it.
    control<QCheckBox>("chkTallennaLevylle")->setChecked(false);
    reopen();
    EXPECT_EQ(results(), QStringList{QString()});
    EXPECT_EQ(control<QLineEdit>("txtTili")->text(), QStringLiteral("DE89370400440532013000"));
    EXPECT_FALSE(control<QCheckBox>("chkTallennaLevylle")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("chkSailyta")->isChecked());
}
