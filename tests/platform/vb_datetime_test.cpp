/*
 * Checks the Visual Basic style date functions against tables of known results: day serials,
 * reading and writing date text, and date arithmetic. Moments go in and come out as text through
 * at() and shown(), so a failure shows digits that can be compared by eye. The fixture sets a
 * fixed clock before each test and clears it afterwards, since a date without a year takes its
 * year from that clock. The zone tests also change TZ for the whole process through LocalZone,
 * whose object must outlive the readings it is meant to affect.
 */
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"

#include "support/testenv.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

QDateTime at(const char* text)
{
    // Text that does not fit the pattern gives an invalid QDateTime, so a typing slip in a table
    // shows up as a failed case.
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString shown(const QDateTime& value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Makes the local time zone the given one while it lives.
class LocalZone {
public:
    explicit LocalZone(const char* zone) { use(zone); }
    // Gives back the value found at construction, also when an ASSERT leaves the test early, so
    // later tests run in the original zone.
    ~LocalZone() { use(saved_); }

private:
    static void use(const QByteArray& zone)
    {
        // qgetenv() gives a null array for an unset variable and an empty one for a variable set
        // to nothing; the two are kept apart so that an unset TZ ends up unset again.
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        // The C library keeps the zone it has read; tzset() makes it read TZ again.
        tzset();
    }
    // The initializer runs before the constructor's body, so this holds the old zone before use()
    // overwrites it.
    QByteArray saved_ = qgetenv("TZ");
};

// Reading "D.M." needs the current year; the clock stands still on 15.6.2024 here.
class VbDates : public ::testing::Test {
protected:
    void SetUp() override
    {
        vb::setClock([] { return at("2024-06-15 10:20:30"); });
    }
    // An empty function removes the fixed clock, which would otherwise stay set for tests outside
    // this fixture.
    void TearDown() override { vb::setClock({}); }
};

}  // namespace

TEST_F(VbDates, SerialsCountDaysFromTheEpochWithTheTimeAsFraction)
{
    // Before the epoch the fraction still counts forward from midnight, though it carries the
    // day's minus sign: 6:00 on day -1 is -1 - 0.25 = -1.25, not -0.75.
    const struct {
        const char* moment;
        double serial;
    } cases[] = {
        {"1899-12-30 00:00:00", 0},     {"1899-12-31 00:00:00", 1},         {"1900-01-01 00:00:00", 2},
        {"2024-02-01 00:00:00", 45323}, {"2024-02-01 12:00:00", 45323.5},   {"1899-12-30 06:00:00", 0.25},
        {"1899-12-29 06:00:00", -1.25}, {"1800-01-01 18:00:00", -36522.75},
    };
    // Each pair is checked both ways, so the two conversions must be inverses for these values.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(vb::toDateSerial(at(c.moment)), c.serial) << c.moment;
        EXPECT_EQ(shown(vb::fromDateSerial(c.serial)), QString::fromLatin1(c.moment)) << c.serial;
    }
    EXPECT_DOUBLE_EQ(vb::toDateSerial(QDate(2024, 2, 1)), 45323);
}

TEST_F(VbDates, SerialsRoundToWholeSecondsAndStayInRange)
{
    // 0.99999999 of a day is 86399.999 seconds, which rounds to 86400 and so carries into the next
    // day.
    EXPECT_EQ(shown(vb::fromDateSerial(0.99999999)), QStringLiteral("1899-12-31 00:00:00"));
    // Day -1 with a time of 0.99999999 rounds to a full 24 hours, and the carry goes forward to
    // day 0, not back to day -2.
    EXPECT_EQ(shown(vb::fromDateSerial(-1.99999999)), QStringLiteral("1899-12-30 00:00:00"));
    EXPECT_EQ(shown(vb::fromDateSerial(45323.5 + 0.4 / 86400)), QStringLiteral("2024-02-01 12:00:00"));
    // The first and the last day that a serial can name; one day further on either side is an
    // error.
    EXPECT_EQ(shown(vb::fromDateSerial(2958465)), QStringLiteral("9999-12-31 00:00:00"));
    EXPECT_EQ(shown(vb::fromDateSerial(-657434)), QStringLiteral("0100-01-01 00:00:00"));
    expectVbError(
        6, [] { vb::fromDateSerial(2958466); }, "after 9999");
    expectVbError(
        6, [] { vb::fromDateSerial(-657435); }, "before 100");
    expectVbError(
        13, [] { vb::toDateSerial(QDateTime()); }, "invalid date");
}

TEST_F(VbDates, TheHourSkippedBySummerTimeKeepsItsDigits)
{
    const LocalZone helsinki("Europe/Helsinki");
    const double serial = 45382 + 3.5 / 24;  // 31.3.2024 3:30, clocks go from 3:00 to 4:00
    const QDateTime value = vb::fromDateSerial(serial);
    EXPECT_EQ(shown(value).toStdString(), "2024-03-31 03:30:00");
    // The digits must survive the way back as well: a time moved to 4:30 would give another
    // serial.
    EXPECT_DOUBLE_EQ(vb::toDateSerial(value), serial);
    // The sum is made on the digits shown: 3:30 plus 30 minutes is 4:00, although the local clock
    // never showed 3:30.
    EXPECT_EQ(shown(vb::DateAdd(QStringLiteral("n"), 30, value)).toStdString(), "2024-03-31 04:00:00");
    EXPECT_EQ(shown(*vb::parseDate(QStringLiteral("31.3.2024 3:30"))).toStdString(), "2024-03-31 03:30:00");
}

// Date-times made once are kept for the next reading of the same value: a change of the local
// zone must not leave the old zone's offsets, nor the skipped hour's stand-in, behind.
TEST_F(VbDates, ReadingsFollowAChangeOfTheLocalZone)
{
    const double skipped = 45382 + 3.5 / 24;  // 31.3.2024 3:30, skipped in Helsinki only
    const double summer = 45450.5;  // 7.6.2024 12:00
    const struct {
        const char* zone;
        int summerOffset;
        // Whether 3:30 exists in the zone and can therefore be an ordinary local time; where it is
        // skipped, the value has to carry another time spec.
        bool skippedIsLocal;
    } zones[] = {{"Europe/Helsinki", 3 * 3600, false}, {"UTC", 0, true}, {"Europe/Helsinki", 3 * 3600, false}};
    for (const auto& z : zones) {
        const LocalZone zone(z.zone);
        // The second reading can be answered from what the first one left behind; both must agree
        // with the present zone.
        for (int reading = 0; reading < 2; ++reading) {
            EXPECT_EQ(vb::fromDateSerial(summer).offsetFromUtc(), z.summerOffset) << z.zone;
            // The expected value is built in the zone now in force, so a kept Helsinki offset
            // would put it three hours off under UTC.
            EXPECT_EQ(vb::fromDateSerial(summer), QDateTime(QDate(2024, 6, 7), QTime(12, 0))) << z.zone;
            EXPECT_EQ(vb::fromDateSerial(skipped).timeSpec() == Qt::LocalTime, z.skippedIsLocal) << z.zone;
        }
    }
}

TEST_F(VbDates, ParseDateReadsTheFinnishForms)
{
    // Years below 30 belong to the 2000s and 30 to 99 to the 1900s; a missing year is the clock's,
    // 2024. A time alone falls on day 0, 1899-12-30. Two numbers with a dot are day and month, so
    // "12.5" is 12 May and "12.30" is no date rather than half past twelve, while dots do separate
    // a time that follows a date.
    const struct {
        const char* text;
        const char* expected;  // empty: no date
    } cases[] = {
        {"1.2.2024", "2024-02-01 00:00:00"},
        {" 01.02.2024 ", "2024-02-01 00:00:00"},
        {"1. 2. 2024", "2024-02-01 00:00:00"},
        {"1.2.2024.", "2024-02-01 00:00:00"},
        {"1.2.24", "2024-02-01 00:00:00"},
        {"1.2.29", "2029-02-01 00:00:00"},
        {"1.2.30", "1930-02-01 00:00:00"},
        {"1.2.99", "1999-02-01 00:00:00"},
        {"1.2.024", "2024-02-01 00:00:00"},
        {"1.2.", "2024-02-01 00:00:00"},
        {"1.2", "2024-02-01 00:00:00"},
        {"12.5", "2024-05-12 00:00:00"},
        {"2024-02-01", "2024-02-01 00:00:00"},
        {"1/2/2024", "2024-02-01 00:00:00"},
        {"1-2-2024", "2024-02-01 00:00:00"},
        {"29.2.2024", "2024-02-29 00:00:00"},
        {"1.2.2024 12:30", "2024-02-01 12:30:00"},
        {"1.2.2024 9:05:03", "2024-02-01 09:05:03"},
        {"1.2.2024 12.30.15", "2024-02-01 12:30:15"},
        {"1.2 12:30", "2024-02-01 12:30:00"},
        {"12:30", "1899-12-30 12:30:00"},
        {"29.2.2023", ""},
        {"31.4.2024", ""},
        {"1.13.2024", ""},
        {"0.1.2024", ""},
        {"32.1.2024", ""},
        {"123.1.2024", ""},
        {"1.2.12345", ""},
        {"1,2,2024", ""},
        {"1.2.2024x", ""},
        {"1.2.2024 25:00", ""},
        {"1.2.2024 12:60", ""},
        {"12.30", ""},  // month 30
        {"", ""},
        {"abc", ""},
        {"12", ""},
        {"2024", ""},
    };
    for (const auto& c : cases) {
        const auto value = vb::parseDate(QString::fromUtf8(c.text));
        // No value is written as an empty string, which matches the empty expectation in the
        // table.
        EXPECT_EQ((value ? shown(*value) : QString()).toStdString(), c.expected) << c.text;
        EXPECT_EQ(vb::IsDate(QString::fromUtf8(c.text)), value.has_value()) << c.text;
    }
    // Where parseDate() returns no value, CDate() raises an error for the same kind of text.
    expectVbError(
        13, [] { vb::CDate(QStringLiteral("29.2.2023")); }, "CDate");
}

TEST_F(VbDates, DateSerialCarriesMonthsAndDays)
{
    // The short year is widened first, then months and days are carried: 99, 13, 1 becomes month
    // 13 of 1999, which is January 2000. For 0, 0, 0 the year is 2000, month 0 is December 1999,
    // and day 0 is the day before 1 December, 30.11.1999.
    const struct {
        int year, month, day;
        QDate expected;
    } cases[] = {
        {2024, 2, 1, {2024, 2, 1}},  {2024, 13, 31, {2025, 1, 31}}, {2024, 1, 32, {2024, 2, 1}},
        {2024, 3, 0, {2024, 2, 29}}, {2024, 0, 1, {2023, 12, 1}},   {2024, -1, 1, {2023, 11, 1}},
        {24, 1, 1, {2024, 1, 1}},    {30, 1, 1, {1930, 1, 1}},      {99, 13, 1, {2000, 1, 1}},
        {0, 0, 0, {1999, 11, 30}},   {2024, 1, 367, {2025, 1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::DateSerial(c.year, c.month, c.day), c.expected) << c.year << "-" << c.month << "-" << c.day;
    expectVbError(
        5, [] { vb::DateSerial(10000, 1, 1); }, "year 10000");
    // Year 100 is taken as it stands, but day 0 steps back to 31.12.99, so the range is checked on
    // the carried result, not on the arguments.
    expectVbError(
        5, [] { vb::DateSerial(100, 1, 0); }, "before 1.1.100");
}

TEST_F(VbDates, DateAddKeepsTheTimeAndCutsMonthEnds)
{
    // Months, quarters and years keep the day number unless the target month is shorter, when its
    // last day is used: 31.1. plus a month is 29.2.2024. "y" and "w" add single days just as "d"
    // does, and "ww" adds seven at a time. A fractional count is rounded half to even, so 1.5 and
    // 2.5 both add two days. Upper case intervals work too.
    const struct {
        const char* interval;
        double number;
        const char* from;
        const char* expected;
    } cases[] = {
        {"m", 1, "2024-01-31 08:00:00", "2024-02-29 08:00:00"},
        {"yyyy", 1, "2024-02-29 00:00:00", "2025-02-28 00:00:00"},
        {"q", 1, "2024-11-30 00:00:00", "2025-02-28 00:00:00"},
        {"d", -1, "2024-03-01 00:00:00", "2024-02-29 00:00:00"},
        {"y", 1, "2024-12-31 00:00:00", "2025-01-01 00:00:00"},
        {"w", 1, "2024-01-01 00:00:00", "2024-01-02 00:00:00"},
        {"ww", 2, "2024-01-01 00:00:00", "2024-01-15 00:00:00"},
        {"h", 1, "2024-01-01 23:30:00", "2024-01-02 00:30:00"},
        {"n", -90, "2024-01-01 00:30:00", "2023-12-31 23:00:00"},
        {"s", 30, "2024-01-01 23:59:45", "2024-01-02 00:00:15"},
        {"D", 1.5, "2024-01-01 00:00:00", "2024-01-03 00:00:00"},
        {"d", 2.5, "2024-01-01 00:00:00", "2024-01-03 00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(vb::DateAdd(QString::fromLatin1(c.interval), c.number, at(c.from))),
                  QString::fromLatin1(c.expected))
            << c.interval << " " << c.number << " " << c.from;
    expectVbError(
        5, [] { vb::DateAdd(QStringLiteral("x"), 1, at("2024-01-01 00:00:00")); }, "unknown interval");
    expectVbError(
        5, [] { vb::DateAdd(QStringLiteral("yyyy"), 8000, at("2024-01-01 00:00:00")); }, "past 9999");
}

TEST_F(VbDates, DateDiffCountsBoundariesCrossed)
{
    // Units are counted by the boundaries passed, not by time elapsed: one second over New Year is
    // a whole "yyyy". "w" differs, counting full spans of seven days cut towards zero, so 13 days
    // give 1 or -1. "ww" counts the Sundays reached: Saturday to Sunday is 1, Sunday to the next
    // Saturday 0.
    const struct {
        const char* interval;
        const char* from;
        const char* to;
        qint64 expected;
    } cases[] = {
        {"yyyy", "2023-12-31 23:59:59", "2024-01-01 00:00:00", 1},
        {"q", "2024-03-31 00:00:00", "2024-04-01 00:00:00", 1},
        {"m", "2024-01-31 00:00:00", "2024-02-01 00:00:00", 1},
        {"m", "2024-03-15 00:00:00", "2023-12-15 00:00:00", -3},
        {"d", "2024-01-01 23:00:00", "2024-01-02 01:00:00", 1},
        {"y", "2024-01-02 01:00:00", "2024-01-01 23:00:00", -1},
        {"w", "2024-01-01 00:00:00", "2024-01-14 00:00:00", 1},
        {"w", "2024-01-14 00:00:00", "2024-01-01 00:00:00", -1},
        {"ww", "2024-01-06 00:00:00", "2024-01-07 00:00:00", 1},
        {"ww", "2024-01-07 00:00:00", "2024-01-13 00:00:00", 0},
        {"h", "2024-01-01 10:59:00", "2024-01-01 11:01:00", 1},
        {"n", "2024-01-01 10:59:59", "2024-01-01 11:00:00", 1},
        {"s", "2024-01-01 23:59:59", "2024-01-02 00:00:01", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::DateDiff(QString::fromLatin1(c.interval), at(c.from), at(c.to)), c.expected)
            << c.interval << " " << c.from << " " << c.to;
}

TEST_F(VbDates, WeekdayCountsFromTheFirstDayOfTheWeek)
{
    // Days are numbered from 1 at the chosen first day, where 1 is Sunday and 7 Saturday. With
    // Monday first (2), Sunday becomes 7. A first day of 0 gives the same here as Monday.
    const QDate sunday(2024, 1, 7), monday(2024, 1, 1), saturday(2024, 1, 6);
    EXPECT_EQ(vb::Weekday(sunday), 1);
    EXPECT_EQ(vb::Weekday(monday), 2);
    EXPECT_EQ(vb::Weekday(saturday), 7);
    EXPECT_EQ(vb::Weekday(monday, 2), 1);
    EXPECT_EQ(vb::Weekday(sunday, 2), 7);
    EXPECT_EQ(vb::Weekday(monday, 0), 1);
    EXPECT_EQ(vb::Weekday(saturday, 7), 1);
    expectVbError(
        5, [&] { vb::Weekday(monday, 8); }, "first day 8");
}

TEST_F(VbDates, DateTextIsTheGeneralConversion)
{
    // Midnight is left out of the text, and day 0 is left out in favour of the time; when both
    // apply, the time wins, so the text is never empty.
    EXPECT_EQ(vb::dateText(at("2024-02-01 00:00:00")), QStringLiteral("1.2.2024"));
    EXPECT_EQ(vb::dateText(at("2024-02-01 09:05:03")), QStringLiteral("1.2.2024 9:05:03"));
    EXPECT_EQ(vb::dateText(at("1899-12-30 12:00:00")), QStringLiteral("12:00:00"));
    EXPECT_EQ(vb::dateText(at("1899-12-30 00:00:00")), QStringLiteral("0:00:00"));
    // A date alone reads as its midnight.
    EXPECT_EQ(vb::dateText(QDate(2024, 2, 1)), QStringLiteral("1.2.2024"));
    EXPECT_EQ(vb::dateText(QDate(1899, 12, 30)), QStringLiteral("0:00:00"));
    // Days, months and years of any length, the years before the common era too.
    EXPECT_EQ(vb::dateText(QDate(2023, 12, 31)), QStringLiteral("31.12.2023"));
    EXPECT_EQ(vb::dateText(QDate(100, 1, 9)), QStringLiteral("9.1.100"));
    EXPECT_EQ(vb::dateText(QDate(9999, 10, 1)), QStringLiteral("1.10.9999"));
    EXPECT_EQ(vb::dateText(QDate(-44, 3, 15)), QStringLiteral("15.3.-44"));
}

TEST_F(VbDates, TheClockGivesWholeSeconds)
{
    EXPECT_EQ(shown(vb::Now()), QStringLiteral("2024-06-15 10:20:30"));
    EXPECT_EQ(vb::Date(), QDate(2024, 6, 15));
    // Without the fixed clock, Now() follows the system's time, whose milliseconds must be gone.
    vb::setClock({});
    EXPECT_EQ(vb::Now().time().msec(), 0);
    // The second may change between the two calls, hence the tolerance of one.
    EXPECT_LE(qAbs(vb::Now().secsTo(QDateTime::currentDateTime())), 1);
}
