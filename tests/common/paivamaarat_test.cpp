/*
 * Checks the reading and writing of dates in their Finnish and six-digit forms, and a wait that is
 * measured by the replaceable clock. The date tests compare texts only. The waiting tests install
 * clocks that step or stand still, so that the end of a wait can be checked without waiting, and
 * one uses the real clock to see that events run meanwhile.
 */
#include "common/paivamaarat.h"

#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QTimer>

#include <ctime>

namespace {

QString qs(const char* text)
{
    return QString::fromUtf8(text);
}

class Paivamaarat : public TestEnv {
protected:
    void TearDown() override
    {
        // The clocks installed below refer to local variables of their tests, so they must be
        // removed before anything reads the time again.
        vb::setClock({});
        TestEnv::TearDown();
    }
};

}  // namespace

TEST_F(Paivamaarat, TunnistapvmGivesTheShortDateOfARealDate)
{
    // A date has to exist, so 29.2. passes in 2024 but not in 2023. A time of day is dropped, and
    // a two-digit year is completed.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"29.2.2023", ""},
        {"29.2.2024", "29.2.2024"},
        {"01.02.2024", "1.2.2024"},
        {"1.2.24", "1.2.2024"},
        {"1.2.2024 12:30", "1.2.2024"},
        {"2024-02-01", "1.2.2024"},
        {"abc", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(fe_tunnistapvm(qs(c.text)).toStdString(), c.expected) << c.text;
}

TEST_F(Paivamaarat, PvmTaiNullKeepsTheTextOrGivesNull)
{
    // The date is only tested, not converted: the result is still the text that was given.
    const QVariant date = fe_PvmTaiNull(qs("1.2.2024"));
    EXPECT_EQ(date.typeId(), QMetaType::QString);
    EXPECT_EQ(date.toString(), qs("1.2.2024"));
    EXPECT_TRUE(fe_PvmTaiNull(qs("31.2.2024")).isNull());
    EXPECT_TRUE(fe_PvmTaiNull(QString()).isNull());
}

TEST_F(Paivamaarat, SixDigitFormCarriesIntoTheNextMonthOrYear)
{
    // Days and months beyond their range carry over: 32 January is 1 February, and month 13 of
    // 2024 is January 2025. Zeros count backwards: month 0 of 2024 is December 2023, and its day 0
    // is 30 November. Text of another length comes back unchanged.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"010224", "1.2.2024"},   {"1.2.24", "1.2.2024"},
        {"1.2.2024", "1.2.2024"}, {"320124", "1.2.2024"},
        {"311324", "31.1.2025"},  {"290223", "1.3.2023"},
        {"010299", "1.2.1999"},   {"000024", "30.11.2023"},
        {"abcdef", "30.11.1999"}, {"", ""},
        {"0102245", "0102245"},
    };
    for (const auto& c : cases) EXPECT_EQ(fe_PpkkvvPaivamaaraksi(qs(c.text)).toStdString(), c.expected) << c.text;
}

TEST_F(Paivamaarat, SixDigitFormInATextBox)
{
    QLineEdit box;
    box.setText(qs("311324"));
    fe_PpkkvvTekstikenttaan(&box);
    EXPECT_EQ(box.text(), qs("31.1.2025"));
    box.setText(qs("1.2.2024"));
    fe_PpkkvvTekstikenttaan(&box);
    EXPECT_EQ(box.text(), qs("1.2.2024"));
}

TEST_F(Paivamaarat, VvkkppPvmWritesTheBankFileDate)
{
    // Year, month and day have two digits each, so 5.11.2007 becomes 071105. A date value works as
    // well as a text.
    EXPECT_EQ(fe_VvkkppPvm(qs("5.11.2007")), qs("071105"));
    EXPECT_EQ(fe_VvkkppPvm(qs("1.2.2024")), qs("240201"));
    EXPECT_EQ(fe_VvkkppPvm(QDate(2000, 12, 31)), qs("001231"));
    try {
        fe_VvkkppPvm(qs("ei päivä"));
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        // Number 13 is the type mismatch error of Visual Basic.
        EXPECT_EQ(e.number(), 13);
    }
}

TEST_F(Paivamaarat, WaitEndsAcrossMidnight)
{
    // Seconds counted from midnight would fall from 86399 to 0 during this wait, so an end at
    // 86403 would not be reached by a plain comparison.
    QDateTime clock(QDate(2024, 1, 1), QTime(23, 59, 58));
    vb::setClock([&clock] {  // each reading is one second later
        const QDateTime now = clock;
        clock = clock.addSecs(1);
        return now;
    });
    se_OdotaSekuntia(5);
    // The clock already stands at the next reading, so one second is taken off.
    EXPECT_EQ(clock.addSecs(-1), QDateTime(QDate(2024, 1, 2), QTime(0, 0, 3)));  // the last reading
}

TEST_F(Paivamaarat, WaitOfNothingReturnsAtOnce)
{
    // A clock that stands still, so a wait that waited would read it again and again (until it
    // moves on after a thousand readings, which ends even such a wait).
    int readings = 0;
    vb::setClock([&readings] {
        ++readings;
        return QDateTime(QDate(2024, 1, 1), QTime(12, 0)).addSecs(readings > 1000 ? 3600 : 0);
    });
    se_OdotaSekuntia(0);
    se_OdotaSekuntia(-3);
    // Both calls together may read the clock four times, which leaves no room for a waiting loop.
    EXPECT_LE(readings, 4);
}

TEST_F(Paivamaarat, WaitKeepsEventsRunningWithoutBusyLooping)
{
    // That it ends on time is the stepping clock's matter (WaitEndsAcrossMidnight); here the real
    // clock shows that the waiting second runs events and sleeps between them.
    bool timerRan = false;
    // Fires only if the wait lets the event loop run, since nothing else here does.
    QTimer::singleShot(10, [&timerRan] { timerRan = true; });
    // Measures processor time and not elapsed time: a loop that never slept would use about a full
    // second, far above the limit of 0.3.
    const std::clock_t cpuStart = std::clock();
    se_OdotaSekuntia(1);
    const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    EXPECT_TRUE(timerRan);
    EXPECT_LT(cpuSeconds, 0.3);
}
