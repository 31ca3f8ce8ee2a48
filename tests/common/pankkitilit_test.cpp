/*
 * Checks the conversions between the readable, machine and IBAN forms of Finnish account numbers,
 * their check digits, and the check digits and RF form of payment references. Account tests run
 * either over the shared table of valid accounts or over small tables of odd shapes with the
 * expected answer beside each. One table account goes through the converters in both directions,
 * so an error in one direction can't hide behind the other. Some functions edit the text they are
 * given, which has a test of its own.
 */
#include "common/pankkitilit.h"

#include "pankkitilit_fixture.h"
#include "platform/vb/error.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

namespace {

class Pankkitilit : public TestEnv {};

// Every digit of a machine form in turn replaced by each other digit.
QStringList singleDigitErrors(const QString& machine)
{
    // A 14-digit form gives 14 * 9 = 126 variants.
    QStringList variants;
    for (qsizetype i = 0; i < machine.size(); ++i) {
        for (char digit = '0'; digit <= '9'; ++digit) {
            // Without this skip the unchanged, valid account would be among the variants and the
            // caller's expectation of a refusal would fail.
            if (machine[i] == QLatin1Char(digit)) continue;
            QString variant = machine;
            variant[i] = QLatin1Char(digit);
            variants << variant;
        }
    }
    return variants;
}

}  // namespace

TEST_F(Pankkitilit, AccountsOfEveryBankGroupConvertToEveryFormAndBack)
{
    for (const GroupAccount& a : groupAccounts()) {
        const QString readable = a.readable, machine = a.machine, iban = a.iban;
        EXPECT_EQ(fe_konetili(readable), machine) << a.readable;
        EXPECT_EQ(fe_konetili(iban), machine) << a.iban;
        EXPECT_EQ(fe_konetili(fe_ryhmittele(iban, 4)), machine) << a.iban;
        // The way back drops the filling zeros: 12345600000785 becomes 123456-785, but
        // 42345670000081 becomes 423456-781, because in numbers beginning with 4 or 5 the zeros
        // stand after the seventh digit.
        EXPECT_EQ(NormTili(machine), readable) << a.machine;
        EXPECT_EQ(fe_selvatili(machine), readable) << a.machine;
        EXPECT_EQ(fe_suomitili(iban), readable) << a.iban;
        // Small letters are accepted here, whereas fe_konetili answers an empty text to an IBAN
        // beginning with "fi".
        EXPECT_EQ(fe_suomitili(fe_ryhmittele(iban, 4).toLower()), readable) << a.iban;
        EXPECT_TRUE(fe_TarkistaTili(readable)) << a.readable;
        EXPECT_TRUE(fe_TarkistaTili(machine)) << a.machine;
    }
}

TEST_F(Pankkitilit, CheckDigitCatchesEverySingleDigitError)
{
    for (const GroupAccount& a : groupAccounts()) {
        if (QString(a.machine).startsWith(QStringLiteral("888888")))
            continue;  // its first six digits choose the method rather than being checked
        // Doubling a digit and adding up the digits of the result gives a different value for each
        // of 0 to 9, so one changed digit always alters the Luhn sum. The table also has no other
        // account one digit away from 888888; such an account would yield a variant judged by the
        // other method.
        for (const QString& wrong : singleDigitErrors(a.machine))
            EXPECT_FALSE(fe_TarkistaTili(wrong)) << wrong.toStdString();
    }
}

TEST_F(Pankkitilit, TheSeries888888IsCheckedWith713WeightsOverTheAccountPart)
{
    // The digits 12345 before the check digit give 1*3 + 2*7 + 3*1 + 4*3 + 5*7 = 67, and 3 is
    // missing from 70.
    EXPECT_TRUE(fe_TarkistaTili("888888-123453"));
    EXPECT_FALSE(fe_TarkistaTili("888888-123450"));  // what the Luhn method would give
    // With 6 in place of 5 the sum is 74, which calls for the check digit 6.
    EXPECT_FALSE(fe_TarkistaTili("888888-123463"));
}

// The check is stricter than the conversion: blanks that fe_konetili would take out make an
// account invalid here.
TEST_F(Pankkitilit, TarkistaTiliRefusesMalformedAccounts)
{
    for (const char* account : {
             "123456-780",  // wrong check digit
             "123456 785",  // a blank
             "123456-785 ",  // a trailing blank
             "12-3456-785",  // two dashes
             "1234567890123",  // 13 digits without a dash
             "123456789012345",  // 15 digits without a dash
             "12345678",  // too short
             "123456-7850000000",  // too long
             "123456-78a",
             "",
             // The dash out of its place would leave it among the digits of the machine
             // form; this one would even pass the check digit with the dash read as 0.
             "1234567-82",
             "12345-67855",
         })
        EXPECT_FALSE(fe_TarkistaTili(account)) << account;
}

// The part after the dash is filled with zeros to eight digits, so 785 becomes 00000785. When the
// number begins with 4 or 5, the first digit after the dash keeps the seventh place and the zeros
// follow it: 7123 becomes 70000123. Text of no known shape, and a foreign IBAN, give an empty
// text.
TEST_F(Pankkitilit, KonetiliReadsTheShapesItIsGiven)
{
    struct Case {
        const char *text, *expected;
    } cases[] = {
        {"123456-785", "12345600000785"},
        {"423456-7123", "42345670000123"},
        {"523456-7123", "52345670000123"},
        {"123456 - 785", "12345600000785"},
        {"FI21 1234 5600 0007 85", "12345600000785"},
        {"12345600000785", "12345600000785"},
        {"123456-78901234", "12345678901234"},
        {"SE45 5000 0000 0583 9825 7466", ""},
        {"fi21 1234 5600 0007 85", ""},  // an IBAN must begin with capitals
        {"12345", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(fe_konetili(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST_F(Pankkitilit, KonetiliAndRfTakeTheBlanksOutOfTheCallersText)
{
    // The text has to be a named variable, since the change made to the argument is what is
    // tested.
    QString account = QStringLiteral("123456 - 785");
    fe_konetili(account);
    EXPECT_EQ(account, "123456-785");

    QString iban = QStringLiteral("FI21 1234 5600 0007 85");
    fe_konetili(iban);
    EXPECT_EQ(iban, "FI2112345600000785");

    QString machine = QStringLiteral("1234560 000785");  // 14 characters: taken as it is
    EXPECT_EQ(fe_konetili(machine), "1234560 000785");
    EXPECT_EQ(machine, "1234560 000785");

    QString reference = QStringLiteral("12 32");
    EXPECT_EQ(rf_RFviiteFIviitteesta(reference), "RF11 1232");
    EXPECT_EQ(reference, "1232");
}

TEST_F(Pankkitilit, ReadableFormsFromMachineFormsAndIbans)
{
    // An account part of nothing but zeros leaves only the dash.
    EXPECT_EQ(NormTili("12345600000000"), "123456-");
    EXPECT_EQ(NormTili("4234567000000"), "423456-7");  // no length check
    EXPECT_EQ(fe_selvatili(" 123456-785 "), "123456-785");
    EXPECT_EQ(fe_selvatili("  12345600000785  "), "123456-785");
    EXPECT_EQ(fe_selvatili("1234567890"), "");
    EXPECT_EQ(fe_selvatili(""), "");
    EXPECT_EQ(fe_suomitili("FI21123456-785"), "123456-785");  // a BBAN with a dash stays
    EXPECT_EQ(fe_suomitili("FI211234567890"), "");
    EXPECT_EQ(fe_suomitili("SE4550000000058398257466"), "");
    EXPECT_EQ(fe_suomitili(" FI2112345600000785"), "");  // the first two characters decide
}

// The weights 7, 3, 1 repeat from the last digit leftwards and the check digit fills the sum up to
// the next ten: 123 gives 3*7 + 2*3 + 1*1 = 28, hence 2.
TEST_F(Pankkitilit, ReferenceCheckDigitBy731)
{
    struct Case {
        const char *reference, *checkDigit;
    } cases[] = {
        {"123", "2"}, {"100", "9"}, {"1234561", "4"}, {"2023000", "9"}, {"9876543210987654321", "6"},
        {"1a3", "8"},  // a non-digit counts as 0
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(fe_ViitteenTarkiste(c.reference), c.checkDigit) << c.reference;

    // A blank keeps its place in the weighting: "12 3" gives 3*7 + 0*3 + 2*1 + 1*7 = 30, so 0 is
    // right and 2 is wrong.
    struct Verdict {
        const char* reference;
        bool ok;
    } verdicts[] = {
        {"", true},         {"1232", true},  {"1233", false},  {"2", false},
        {"12345614", true}, {"12 30", true}, {"12 32", false},  // blanks count as zeros
    };
    for (const Verdict& v : verdicts) EXPECT_EQ(fe_OnkoViiteOK(v.reference), v.ok) << v.reference;
}

// RF00 is moved behind the reference with R as 27 and F as 15, and the remainder by 97 is taken
// from 98. For 1232 that is 1232271500, remainder 87, hence RF11.
TEST_F(Pankkitilit, RfReferenceFromAFinnishReference)
{
    EXPECT_EQ(rf_RFviiteFIviitteesta(QStringLiteral("1232")), "RF11 1232");
    EXPECT_EQ(rf_RFviiteFIviitteesta(QStringLiteral("1")), "RF74 1");
    EXPECT_EQ(rf_RFviiteFIviitteesta(QStringLiteral("1234567890123456789")), "RF25 1234 5678 9012 3456 789");
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Pankkitilit, RfReferenceOfEveryPublishedCaseIsRebuiltFromItsReference)
{
    const auto blocks = vectorBlocks(QStringLiteral("python-stdnum__test_iso11649.doctest"));
    if (blocks.empty()) GTEST_SKIP() << "the RF test vectors of the shared corpus are not present";
    int checked = 0;
    for (const VectorBlock& block : blocks) {
        // Numbers listed as invalid could not be rebuilt, so such a list stops the test.
        ASSERT_TRUE(block.listsValidNumbers()) << block.verdict.toStdString();
        for (const QString& rf : block.numbers) {
            // The first four characters, RF and its two check digits, are cut off and must come
            // back from the calculation.
            EXPECT_EQ(rf_RFviiteFIviitteesta(rf.mid(4)), fe_ryhmittele(rf, 4)) << rf.toStdString();
            ++checked;
        }
    }
    // Guards against a reader that finds few or no numbers, with which the loops would pass
    // without testing much.
    EXPECT_GT(checked, 90);
}

TEST_F(Pankkitilit, RfOfAReferenceWithASmallLetterIsReportedAndEmpty)
{
    expectProblemReports();
    // Small letters have no number of their own; guessing one would give a wrong reference.
    EXPECT_EQ(rf_RFviiteFIviitteesta(QStringLiteral("ab12")), "");
    ASSERT_EQ(prompts.problems.size(), 1);
    // The error number can still be read after the call has returned its empty text.
    EXPECT_EQ(vb::Err().Number, 13);
}

// Existing blanks go before the grouping, so grouping twice changes nothing, and a full last group
// gets no blank after it.
TEST_F(Pankkitilit, RyhmitteleGroupsWithoutBlanks)
{
    struct Case {
        const char* text;
        int n;
        const char* expected;
    } cases[] = {
        {"FI2112345600000785", 4, "FI21 1234 5600 0007 85"},
        {"FI21 1234 5600 0007 85", 4, "FI21 1234 5600 0007 85"},
        {"FI211234", 4, "FI21 1234"},
        {" a b ", 4, "ab"},
        {"abcdef", 1, "a b c d e f"},
        {"", 4, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(fe_ryhmittele(c.text, c.n), c.expected) << c.text;
}
