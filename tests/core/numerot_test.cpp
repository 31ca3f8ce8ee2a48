#include "core/numerot.h"

#include "core/globals.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <QDate>
#include <bit>
#include <cmath>
#include <random>
#include <vector>

namespace {

QString qs(const char* text)
{
    return QString::fromUtf8(text);
}

class Numerot : public TestEnv {};

// Halves, binary noise, both signs and a spread of magnitudes around the cut of 10^13.
std::vector<double> tarkistettavatArvot()
{
    std::vector<double> arvot{0,      -0.0,  0.005,  -0.005,  0.0049999, 1.005,        2.675, 0.125,         0.1 + 0.2,
                              1e-320, 5e-3,  99.995, -99.995, 9.995e12,  1e13 - 0.005, 1e13,  123456789.125, 1.7e308,
                              4.35,   0.285, 1.115,  -1.115,  8.345,     1.0 / 3.0};
    std::mt19937_64 satunnainen(7);
    std::uniform_int_distribution<qint64> sentit(-200000000, 200000000);
    std::uniform_real_distribution<double> jakaja(1, 1000);
    for (int i = 0; i < 20000; ++i) {
        arvot.push_back(double(sentit(satunnainen)) / 1000.0);
        arvot.push_back(double(sentit(satunnainen)) / 100.0);
        arvot.push_back(double(sentit(satunnainen)) / 100.0 * 124 / jakaja(satunnainen));
    }
    return arvot;
}

}  // namespace

TEST_F(Numerot, YleisvalTakesTheLastSeparatorAsTheDecimalPoint)
{
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"1.234", 1.234},
        {"1.234,5", 1234.5},
        {"1 234", 1234},
        {"1.234.567,89", 1234567.89},
        {"1,234,567.89", 1234567.89},
        {"1,5", 1.5},
        {"1 000", 1000},
        {"12,50", 12.5},
        {"1 234,5", 1234.5},
        {"-7,25", -7.25},
        {"abc", 0},
        {"", 0},
        {"100+", 100},
        {"10 EUR", 10},
        {",5", 0.5},
        {"1e3", 1000},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(fe_yleisval(qs(c.text)), c.expected) << c.text;  // no company currency: no conversion
}

TEST_F(Numerot, YleisvalConvertsAnAmountTypedInTheOtherCurrency)
{
    const double marksInEuros = 100 / 5.94573;
    const struct {
        const char* currency;
        const char* text;
        double expected;
    } cases[] = {
        {"EURO", "59,4573 mk", 10},
        {"EURO", "59.4573+", 10},
        {"EURO", "100 mk", marksInEuros},
        {"EURO", "100MK", marksInEuros},
        {"EURO", "100m", marksInEuros},
        {"EURO", "100+", marksInEuros},
        {"EURO", "100 e", 100},
        {"EURO", "12,50", 12.5},
        {"mk", "10 EUR", 59.4573},
        {"mk", "10e", 59.4573},
        {"mk", "10 euro", 59.4573},
        {"mk", "10+", 59.4573},
        {"mk", "10 mk", 10},
        {"euro", "100+", 100},
        {"MK", "10e", 10},
    };
    for (const auto& c : cases) {
        gRahayksikko = qs(c.currency);
        EXPECT_DOUBLE_EQ(fe_yleisval(qs(c.text)), c.expected) << c.currency << " " << c.text;
    }
    gRahayksikko = QStringLiteral("EURO");
    EXPECT_EQ(fe_yleisval(qs("59,4573 mk")), 10.0);  // exactly: the quotient goes on as 15 digits
}

TEST_F(Numerot, AmountTextsHaveTwoDecimalsAndReadGroupedAmountsWhole)
{
    gRahayksikko = QStringLiteral("EURO");
    EXPECT_EQ(fe_rahamaara(qs("1234,5")), qs("1234,50"));
    EXPECT_EQ(fe_rahamaara(qs("1.234,56")), qs("1234,56"));
    EXPECT_EQ(fe_rahamaara(qs("1 234 567,891")), qs("1234567,89"));
    EXPECT_EQ(fe_rahamaara(qs("abc")), qs("0,00"));
    EXPECT_EQ(fe_rahamaara(qs("10 mk")), qs("1,68"));
    EXPECT_EQ(fe_RahamaaraPysy(qs("10 mk")), qs("10,00"));
    EXPECT_EQ(fe_RahamaaraTapa(qs("-2,675"), true), qs("-2,68"));
    EXPECT_EQ(fe_RahamaaraLuvusta(1234.5), qs("1234,50"));
    EXPECT_EQ(fe_RahamaaraLuvusta(-0.001), qs("0,00"));
    EXPECT_EQ(fe_RahamaaraLuvusta(1e-7), qs("0,00"));
    EXPECT_EQ(fe_EuroistaMarkoiksi(qs("10")), qs("59,46"));
    EXPECT_EQ(fe_MarkoistaEuroiksi(qs("59,4573")), qs("10,00"));
}

TEST_F(Numerot, KaksDesRoundsHalfAwayFromZeroOnTheDecimalForm)
{
    const struct {
        double value;
        double expected;
    } cases[] = {
        {1.005, 1.01},        {2.675, 2.68},    {-2.675, -2.68},
        {0.125, 0.13},        {1e20, 1e20},     {-0.001, 0},
        {1234.5678, 1234.57}, {0.1 + 0.2, 0.3}, {-1234567.125, -1234567.13},
    };
    for (const char* currency : {"", "EURO", "mk"}) {
        gRahayksikko = qs(currency);
        for (const auto& c : cases) {
            EXPECT_DOUBLE_EQ(KaksDes(c.value), c.expected) << currency << " " << c.value;
            EXPECT_DOUBLE_EQ(fe_KaksDes(c.value), c.expected) << currency << " " << c.value;
        }
    }
}

// Rounding and reading amounts take the digits straight, without the text; every value must come
// out as the text route gives it, to the bit: halves, binary noise, both signs, a spread of
// magnitudes around the cut of 10^13.
TEST_F(Numerot, KaksDesAndNullNollaksiGiveWhatTheTextGives)
{
    const std::vector<double> arvot = tarkistettavatArvot();
    const auto bitit = [](double luku) { return std::bit_cast<quint64>(luku); };
    for (const double arvo : arvot) {
        EXPECT_EQ(bitit(KaksDes(arvo)), bitit(fe_yleisval(vb::Format(arvo, qs("0.00"))))) << arvo;
        EXPECT_EQ(bitit(fe_NullNollaksi(arvo)), bitit(fe_yleisval(vb::Format(QVariant(arvo))))) << arvo;
    }
}

// The payment files write their amounts from these digits; they are the fixed formats' digits.
TEST_F(Numerot, RoundedDigitsAreThoseOfTheFixedFormats)
{
    for (const double arvo : tarkistettavatArvot()) {
        for (const auto& [desimaalit, maski] : {std::pair(0, "0"), std::pair(2, "0.00")}) {
            const std::optional<qint64> luku = pyoristettyna(arvo, desimaalit);
            if (!luku) continue;
            EXPECT_EQ(*luku, vb::Format(arvo, qs(maski)).remove(u',').toLongLong()) << arvo << " " << maski;
        }
    }
    EXPECT_FALSE(pyoristettyna(1e13, 2));
    EXPECT_FALSE(pyoristettyna(std::nan(""), 0));
}

TEST_F(Numerot, CurrencyWordsFollowTheCompanyCurrencyExactly)
{
    const struct {
        const char* currency;
        const char* word;
        const char* partitive;
        const char* spaced;
    } cases[] = {
        {"EURO", "euro", "euroa", " EURO"},
        {"mk", "mk", "markkaa", " mk"},
        {"", "", "", " "},
        {"euro", "", "markkaa", " euro"},
    };
    for (const auto& c : cases) {
        gRahayksikko = qs(c.currency);
        EXPECT_EQ(fe_Rahayksikko(), qs(c.word)) << c.currency;
        EXPECT_EQ(fe_RahayksikkoPartitiivi(), qs(c.partitive)) << c.currency;
        EXPECT_EQ(fe_ValiJaRahayksikko(), qs(c.spaced)) << c.currency;
    }
}

TEST_F(Numerot, MuuntokerroinIsSetOnce)
{
    gEuroKerroin = 0;
    EXPECT_EQ(fe_Muuntokerroin(), 5.94573);
    EXPECT_EQ(gEuroKerroin, 5.94573);
    gEuroKerroin = 6;
    EXPECT_EQ(fe_Muuntokerroin(), 6);
}

TEST_F(Numerot, FixedWidthTexts)
{
    const struct {
        QString (*routine)(const QString&, qint16);
        const char* name;
        const char* text;
        qint16 width;
        const char* expected;
    } cases[] = {
        {va, "va", "abc", 5, "abc  "},     {va, "va", "abcdef", 3, "abc"},  {va, "va", "abc", 0, ""},
        {pi, "pi", "Nimi", 8, "Nimi...."}, {pi, "pi", "Nimi", -1, ""},      {no, "no", "12345", 3, "345"},
        {no, "no", "7", 4, "0007"},        {no, "no", "7", 0, ""},          {oi, "oi", "123456", 4, ">456"},
        {oi, "oi", "abcdef", 4, "cdef"},   {oi, "oi", "0000000", 3, "000"}, {oi, "oi", "12", 5, "   12"},
        {oi, "oi", "1234,5", 1, ">"},      {oi, "oi", "12", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.routine(qs(c.text), c.width), qs(c.expected)) << c.name << " " << c.text << " " << c.width;
}

TEST_F(Numerot, SmallTextRoutines)
{
    EXPECT_EQ(fe_repeat(3, qs("ab")), qs("ababab"));
    EXPECT_EQ(fe_repeat(0, qs("x")), QString());
    EXPECT_EQ(fe_repeat(-1, qs("x")), QString());
    EXPECT_EQ(fe_IlmanEtunollia(qs("000")), QString());
    EXPECT_EQ(fe_IlmanEtunollia(qs("0120")), qs("120"));
    EXPECT_EQ(fe_IlmanEtunollia(qs(" 012")), qs(" 012"));

    EXPECT_EQ(fe_yleisValString(qs("  ")), qs("0"));
    EXPECT_EQ(fe_yleisValString(qs("1 234,5")), qs("1234.5"));
    EXPECT_EQ(fe_yleisValString(qs("1.234,50")), qs("1234.50"));
    EXPECT_EQ(fe_yleisValString(qs("24")), qs("24"));
}

TEST_F(Numerot, NullNollaksiReadsTheRegionalTextOfAValue)
{
    EXPECT_EQ(fe_NullNollaksi(QVariant()), 0);
    EXPECT_DOUBLE_EQ(fe_NullNollaksi(1234.5), 1234.5);
    EXPECT_DOUBLE_EQ(fe_NullNollaksi(1e20), 1e20);
    EXPECT_DOUBLE_EQ(fe_NullNollaksi(qs("12,5")), 12.5);
    EXPECT_DOUBLE_EQ(fe_NullNollaksi(7), 7);
}

TEST_F(Numerot, AFailureIsReportedAndReadsAsZero)
{
    expectProblemReports();
    EXPECT_EQ(fe_yleisval(qs("1e400")), 0);
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_EQ(vb::Err().Number, 6);
    EXPECT_EQ(fe_rahamaara(qs("1e400")), QString());
    EXPECT_EQ(prompts.problems.size(), 2);
}

TEST_F(Numerot, ConversionWithoutAFactorFailsToTheCaller)
{
    gEuroKerroin = 0;
    try {
        fe_MarkoistaEuroiksi(qs("10"));
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 11);
    }
}
