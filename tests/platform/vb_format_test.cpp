/*
 * Checks vb::Format by running tables of value, mask and expected text through expectFormats().
 * The tables go from number masks over named formats to date masks, with a decimal comma and
 * Finnish day and month names in the results. Two tests work differently: one compares the short
 * way for plain masks with the full mask engine over many values, and one limits the processor
 * time spent on very long date masks.
 */
#include "platform/vb/format.h"

#include "platform/vb/format_internal.h"
#include "support/cputime.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <limits>
#include <random>

namespace {

// The value is a QVariant because its type matters: the same mask treats a number, a date, a text,
// a boolean and an empty variant differently.
struct Case {
    QVariant value;
    const char* mask;
    const char* expected;
};

// Masks and results are read as UTF-8, and the message names value and mask, since all cases of a
// table report from the same line.
void expectFormats(const std::initializer_list<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(vb::Format(c.value, QString::fromUtf8(c.mask)).toStdString(), c.expected)
            << c.value.toString().toStdString() << " with \"" << c.mask << "\"";
}

}  // namespace

// Rounding works on the decimal digits, not on the binary value: 2.675 is stored slightly below
// 2.675, yet gives 2,68. A result rounded to zero loses its minus, and the separator stays even
// when no decimals follow, as in "5,".
TEST(VbFormat, NumberMasksRoundHalfAwayFromZeroOnTheDecimalForm)
{
    expectFormats({
        {1234.5, "0.00", "1234,50"},
        {2.675, "0.00", "2,68"},
        {1.005, "0.00", "1,01"},
        {-2.675, "0.00", "-2,68"},
        {0.125, "0.00", "0,13"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.5, "0.0", "0,5"},
        {0.05, "0.0", "0,1"},
        {9.995, "0.00", "10,00"},
        {1e20, "0.00", "100000000000000000000,00"},
        {-0.001, "0.00", "0,00"},  // no "-0,00"
        {7, "000", "007"},
        {0, "#", ""},
        {0.5, "#.00", ",50"},
        {5, "#.##", "5,"},
        {12.5, ".00", "12,50"},
    });
}

TEST(VbFormat, OptionalDecimalsAndFixedWidthMasks)
{
    // "0.00##" writes at least two and at most four decimals. A comma ending the digits divides by
    // a thousand: 1234567 becomes 1234.567 and is written 1 235. Blanks typed in a mask are
    // literals, so the one between the first two groups is written even when the first group has
    // no digits.
    expectFormats({
        {1.5, "0.00##", "1,50"},
        {1.234, "0.00##", "1,234"},
        {1.23456, "0.00##", "1,2346"},
        {0.5, "###########0.00", "0,50"},
        {-1234.5, "###########0.00", "-1234,50"},
        {123456789012.5, "###########0.00", "123456789012,50"},
        {1234567.891, "#,##0.00", "1 234 567,89"},  // grouping is a plain blank
        {-1234.5, "#,##0.00", "-1 234,50"},
        {12.5, "#,##0.00", "12,50"},
        {1234567, "#,##0,", "1 235"},
        {1234567.5, "### ### ##0.00", "1 234 567,50"},
        {1234.5, "### ### ##0.00", " 1 234,50"},  // literals print even left of the digits
    });
}

// Masks of digit placeholders alone are written by a short way: it writes what the mask engine
// writes, at the rounding edges, at the ends of the number range and for values of every size.
TEST(VbFormat, PlainMasksWriteWhatTheMaskEngineWrites)
{
    const char* const masks[] = {"0",    "0.0",  "0.00", "##############0.00######", "##############0.00##",
                                 "###0", "000",  "#",    "#.##",                     ".00",
                                 "0.",   ".",    "00.0#0#"};
    // Chosen by hand: halves that binary cannot hold exactly, both zeros, values that round to
    // zero or up to another digit, and the smallest and largest positive doubles.
    QList<double> values{0,      -0.0,   0.5,     -0.5,   0.05,   0.005,   0.0049999, 1.005,
                         2.675,  -2.675, 9.995,   99.995, 0.125,  1234.5,  4369.71,   -1234.567891234,
                         1e-10,  -1e-10, 1e15 + 0.3, 1e20, 123456789012.345, 0.999999999999999,
                         std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max()};
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937 random(50);
    for (int i = 0; i < 2000; ++i) {
        // Powers from 10^-12 to 10^11, which spread the values over small fractions and long whole
        // parts.
        const double scale = std::pow(10.0, int(random() % 24) - 12);
        values << (double(random()) / 1000.0 - 2e6) * scale;
        values << double(int(random() % 2000000) - 1000000) / 100;  // amounts in cents
    }
    // ASSERT stops at the first difference; with this many pairs, one fault could otherwise fill
    // the log.
    for (const char* mask : masks)
        for (const double value : values)
            ASSERT_EQ(vb::Format(value, QString::fromLatin1(mask)).toStdString(),
                      vb::detail::formatByMaskEngine(value, QString::fromLatin1(mask)).toStdString())
                << value << " with \"" << mask << "\"";
}

TEST(VbFormat, PercentExponentLiteralsAndSections)
{
    // "E+" writes the sign of the exponent in both directions, "E-" only a minus. 9.996 rounds to
    // 10.00, so the mantissa is shifted back to 1,00 and the exponent raised. Sections serve
    // positive, negative, zero and empty values in that order; a negative section writes no minus
    // of its own, and an empty one falls back to the first section with the minus.
    expectFormats({
        {0.125, "0.00%", "12,50%"},
        {5, "0\\%", "5%"},
        {5, "\"kpl \"0", "kpl 5"},
        {1234.5, "0.00E+00", "1,23E+03"},
        {0.00012, "0.0E-00", "1,2E-04"},
        {1234.5, "0.0E-00", "1,2E03"},
        {9.996, "0.00E+00", "1,00E+01"},
        {0, "0.00E+00", "0,00E+00"},
        {5, "0;(0)", "5"},
        {-5, "0;(0)", "(5)"},
        {-5, "0;", "-5"},
        {0, "0;(0);\"nolla\"", "nolla"},
        {QVariant(), "0;0;0;\"tyhjä\"", "tyhjä"},
        {QVariant(), "0.00", ""},
    });
}

TEST(VbFormat, NamedFormatsAndTheGeneralConversion)
{
    // Names match in either case. True counts as -1 under a number mask. Text that reads as a
    // regional number is formatted as one, and other text comes back unchanged. A plain number
    // under a date format is taken as a day serial.
    expectFormats({
        {1234.5, "General Number", "1234,5"},
        {1234.5, "general number", "1234,5"},
        {1234.5, "Standard", "1 234,50"},
        {1234.5, "Fixed", "1234,50"},
        {0.5, "Percent", "50,00%"},
        {1234.5, "Scientific", "1,23E+03"},
        {1234.5, "", "1234,5"},
        {1e20, "", "1E+20"},
        {true, "", "True"},
        {false, "", "False"},
        {true, "0", "-1"},
        {QString("abc"), "", "abc"},
        {QString("1234,5"), "0.00", "1234,50"},
        {QString("abc"), "0.00", "abc"},
        {qint64(42), "0.0", "42,0"},
        {QDate(2024, 2, 1), "", "1.2.2024"},
        {QTime(12, 0), "", "12:00:00"},
        {QDateTime(QDate(2024, 2, 1), QTime(9, 5, 3)), "", "1.2.2024 9:05:03"},
        {QDateTime(QDate(2024, 2, 1), QTime(9, 5, 3)), "General Date", "1.2.2024 9:05:03"},
        {45323.5, "General Date", "1.2.2024 12:00:00"},
    });
}

TEST(VbFormat, DateMasks)
{
    const QDateTime morning(QDate(2024, 2, 1), QTime(9, 5, 3));  // a Thursday
    const QDateTime afternoon(QDate(2024, 2, 1), QTime(15, 5, 3));
    // "mm" means minutes after an hour and months elsewhere, so "hh:mm" gives 05 but "yyyymmdd"
    // 02. "/" is written as the regional dot. In "q y w ww" the date is in quarter 1, day 31 + 1 =
    // 32 of the year, weekday 5 counted from Sunday, and week 5. An AM/PM mark switches the hour
    // to twelve and sets the case of the mark.
    expectFormats({
        {morning, "D.M.YYYY", "1.2.2024"},
        {morning, "DD.MM.YYYY", "01.02.2024"},
        {morning, "d.m.yyyy", "1.2.2024"},
        {morning, "YYYY-MM-DD", "2024-02-01"},
        {morning, "YYYY-DD-MM-HH-NN-SS", "2024-01-02-09-05-03"},
        {morning, "hh:nn:ss", "09:05:03"},
        {morning, "hh:mm", "09:05"},
        {morning, "yyyymmdd", "20240201"},
        {morning, "ddmmyy", "010224"},
        {morning, "Short Date", "1.2.2024"},
        {morning, "dd/mm/yyyy", "01.02.2024"},
        {morning, "Long Time", "9:05:03"},
        {morning, "Short Time", "09:05"},
        {morning, "ttttt", "9:05:03"},
        {morning, "ddddd", "1.2.2024"},
        {morning, "dddd d. mmmm", "torstai 1. helmikuu"},
        {morning, "ddd mmm", "to helmi"},
        {morning, "q y w ww", "1 32 5 5"},
        {morning, "h:nn AM/PM", "9:05 AM"},
        {afternoon, "h:nn am/pm", "3:05 pm"},
        {afternoon, "hA/P", "3P"},
        {morning, "\\d d \"dd\"", "d 1 dd"},
        {45323.5, "DD.MM.YYYY hh:nn", "01.02.2024 12:00"},
        {QDate(2024, 2, 1), "0", "45323"},
        {QString("1.2.2024"), "YYYY-MM-DD", "2024-02-01"},
        {QString("ei päivä"), "YYYY-MM-DD", "ei päivä"},
    });
}

// A mask of a megabyte is written in one pass: what it takes grows with the mask, not with its
// square (a pass over each run of one letter at each of its letters took minutes).
TEST(VbFormat, ALongDateMaskIsWrittenInOnePass)
{
    const QDateTime day(QDate(2024, 2, 1), QTime(9, 5, 3));
    constexpr qsizetype length = 1 << 20;
    // Runs are consumed in the longest known pieces: five d's make a short date, and 1048576 = 5 *
    // 209715 + 1 leaves a single d for the day. Four y's make a year, which divides the length
    // evenly. An x is no mask letter and is copied.
    const struct {
        QString mask;
        QString expected;
    } cases[] = {
        {QString(length, u'x') + QStringLiteral("dd.mm.yyyy"), QString(length, u'x') + QStringLiteral("01.02.2024")},
        {QString(length, u'd'), QStringLiteral("1.2.2024").repeated(length / 5) + QStringLiteral("1")},
        {QString(length, u'y'), QStringLiteral("2024").repeated(length / 4)},
    };
    const qint64 start = threadCpuMs();
    // Compared with == inside EXPECT_TRUE so that a failure does not print megabytes of text.
    for (const auto& c : cases) EXPECT_TRUE(vb::Format(day, c.mask) == c.expected) << c.mask.left(12).toStdString();
    EXPECT_LT(threadCpuMs() - start, 10000);
}
