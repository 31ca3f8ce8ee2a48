/*
 * Checks how numbers are read from text, written to text and rounded. Val() reads as much of a
 * text as it can, whereas CDbl() accepts only a whole number in the regional form, and IsNumeric()
 * must agree with it. The writing functions share one set of digits but differ in sign place and
 * decimal mark. Values out of range raise error 6, unreadable text error 13.
 */
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"

#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(VbNumbers, ValReadsTheLeadingNumber)
{
    // Blanks, tabs and line feeds are skipped even between digits, but a carriage return ends the
    // number. The decimal mark is the point, so "1,5" stops at 1. Hexadecimal values that fit 16
    // bits are signed as such: &H8000 is -32768 while &H10000 is 65536, and 32 bits wrap in the
    // same way, making &HFFFFFFFF -1.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"12", 12},
        {"  12  ", 12},
        {"1 2\t3\n4", 1234},
        {"\r12", 0},
        {"-7.25", -7.25},
        {"+5", 5},
        {"- 5", -5},
        {"--5", 0},
        {".5", 0.5},
        {"5.", 5},
        {"1,5", 1},
        {"1.2.3", 1.2},
        {"12abc", 12},
        {"10EUR", 10},
        {"10e", 10},
        {"1e+", 1},
        {"1E3", 1000},
        {"1e-2", 0.01},
        {"2E+2x", 200},
        {"1D2", 1},
        {"&H1F", 31},
        {"&hFFFF", -1},
        {"&H8000", -32768},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&O17", 15},
        {"&H", 0},
        {"1e-400", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(VbNumbers, ValOverflowIsError6)
{
    expectVbError(
        6, [] { vb::Val(QStringLiteral("1e400")); }, "1e400");
    // This is 2^32, one more than 32 bits can hold.
    expectVbError(
        6, [] { vb::Val(QStringLiteral("&H100000000")); }, "&H100000000");
}

TEST(VbNumbers, NumberTextsHave15SignificantDigits)
{
    // Fifteen digits hide binary noise: 0.1 + 0.2 is stored as 0.30000000000000004 and written .3.
    // Str() puts a blank where a minus would stand and drops the zero before the point; negative
    // zero loses its sign.
    const struct {
        double value;
        const char* str;
        const char* invariant;
        const char* regional;
    } cases[] = {
        {5, " 5", "5", "5"},
        {-2.5, "-2.5", "-2.5", "-2,5"},
        {0.5, " .5", "0.5", "0,5"},
        {-0.5, "-.5", "-0.5", "-0,5"},
        {1234.5, " 1234.5", "1234.5", "1234,5"},
        {0.1 + 0.2, " .3", "0.3", "0,3"},
        {1e20, " 1E+20", "1E+20", "1E+20"},
        {1.5e-7, " 1.5E-07", "1.5E-07", "1,5E-07"},
        {0.0001, " .0001", "0.0001", "0,0001"},
        {123456789012345678.0, " 1.23456789012346E+17", "1.23456789012346E+17", "1,23456789012346E+17"},
        {-0.0, " 0", "0", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vb::Str(c.value), QString::fromUtf8(c.str)) << c.invariant;
        EXPECT_EQ(vb::invariantNumberText(c.value), QString::fromUtf8(c.invariant));
        EXPECT_EQ(vb::CStr(c.value), QString::fromUtf8(c.regional)) << c.invariant;
    }
}

TEST(VbNumbers, CDblReadsTheRegionalForm)
{
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"1234,5", 1234.5}, {" 12 ", 12}, {"1 234,5", 1234.5}, {"1\u00A0234", 1234}, {",5", 0.5},  {"-5", -5},
        {"5-", -5},         {"(5)", -5},  {"+5", 5},           {"1,5E3", 1500},      {"&H10", 16}, {"12 €", 12},
        {"€-3", -3},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::CDbl(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(VbNumbers, CDblRefusesWhatIsNoRegionalNumber)
{
    // The point is not a regional decimal mark, so "1.5" is refused, not read as 15 or 1.
    for (const char* text : {"", "   ", "abc", "1.5", "12abc", "1E", "1 ,5", "--5", "&H", "1,2,3"}) {
        expectVbError(
            13, [text] { vb::CDbl(QString::fromUtf8(text)); }, text);
        EXPECT_FALSE(vb::IsNumeric(QString::fromUtf8(text))) << text;
    }
    expectVbError(
        6, [] { vb::CDbl(QStringLiteral("1E400")); }, "1E400");
    EXPECT_TRUE(vb::IsNumeric(QStringLiteral("1 234,5")));
}

TEST(VbNumbers, RoundIsBankers)
{
    // Exact halves go to the even digit: 0.125 gives 0.12, 0.375 gives 0.38. 1.005 is stored just
    // below the half and gives 1, unlike Format(), which writes 1,01.
    const struct {
        double value;
        int digits;
        double expected;
    } cases[] = {
        {2.5, 0, 2},      {3.5, 0, 4},   {-2.5, 0, -2},           {0.125, 2, 0.12},
        {0.375, 2, 0.38}, {1.005, 2, 1}, {1234.5678, 2, 1234.57}, {1e20, 2, 1e20},
        {-0.4, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(vb::Round(c.value, c.digits), c.expected) << c.value << " " << c.digits;
    // Needed separately, since 0.0 and -0.0 compare equal above.
    EXPECT_FALSE(std::signbit(vb::Round(-0.4)));
    expectVbError(
        5, [] { vb::Round(1, -1); }, "negative digits");
}

TEST(VbNumbers, IntFixAndCLng)
{
    EXPECT_EQ(vb::Int(-1.5), -2);
    EXPECT_EQ(vb::Fix(-1.5), -1);
    EXPECT_EQ(vb::Int(1.5), 1);
    EXPECT_EQ(vb::Fix(1.5), 1);

    // The range applies after rounding half to even: -2147483648.5 goes to -2147483648 and fits,
    // while 2147483647.5 below goes up to 2147483648 and does not.
    const struct {
        double value;
        qint32 expected;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2147483647.4, 2147483647}, {-2147483648.5, -2147483648}};
    for (const auto& c : cases) EXPECT_EQ(vb::CLng(c.value), c.expected) << c.value;
    for (double value : {2147483647.5, -2147483649.0, std::numeric_limits<double>::quiet_NaN()})
        expectVbError(
            6, [value] { vb::CLng(value); }, "CLng overflow");
}
