/*
 * Checks how Finnish account numbers turn into IBANs and BICs, how IBANs are judged by their check
 * digits, and how both fields are filled in a recordset. Expected values come from the account
 * fixture, from literals here, and from published vectors and a registry that may be absent, in
 * which case the tests that need them are skipped. The fixture pins the clock to one day, because
 * the bank of some accounts depends on the date, and one test moves it. The recordset tests build
 * their own database under the test's root folder.
 */
#include "common/iban.h"

#include "common/pankkitilit.h"
#include "pankkitilit_fixture.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/vb/datetime.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

namespace {

// Holds the clock at a fixed day during a test, so that the expected banks do not change with the
// day of the run.
class Iban : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        setToday(QDate(2024, 5, 15));
    }
    void TearDown() override
    {
        // The clock outlives the fixture, so the pinned day has to be taken off here or it would
        // carry over into later tests.
        vb::setClock({});
        TestEnv::TearDown();
    }
    static void setToday(const QDate& day)
    {
        // The day is captured by copy, because the clock is read long after the reference
        // parameter has gone.
        vb::setClock([day] { return QDateTime(day, QTime(12, 0)); });
    }
};

// The published way of writing an IBAN with "-" or "." between the groups, as a caller that
// cleans what the user pasted passes it on: only blanks may stay.
QString electronicForm(QString published)
{
    // The parameter is a copy, so the caller still has the published text for its failure message.
    // "FI21-1234" becomes "FI211234".
    return published.remove(u'-').remove(u'.');
}

}  // namespace

TEST_F(Iban, EveryBankGroupGivesItsIbanAndBank)
{
    for (const GroupAccount& a : groupAccounts()) {
        const QString iban = a.iban;
        // Mode 0 gives the IBAN in one piece and mode 1 in groups of four, whether the account is
        // written with its hyphen or in machine form.
        for (const QString& account : {QString(a.readable), QString(a.machine)}) {
            EXPECT_EQ(fe_IBAN(account, 0), iban) << a.readable;
            EXPECT_EQ(fe_IBAN(account, 1), fe_ryhmittele(iban, 4)) << a.readable;
        }
        EXPECT_TRUE(fe_onkoIBANFI(iban)) << a.iban;
        // The bank is found from an account as well as from an IBAN, and neither grouping nor
        // lower case may matter. Modes 0, 1 and 2 give the BIC, the name and the short name.
        for (const QString& from : {QString(a.readable), iban, fe_ryhmittele(iban, 4).toLower()}) {
            EXPECT_EQ(fe_BIC(from, 0), a.bic) << from.toStdString();
            EXPECT_EQ(fe_BIC(from, 1), u8(a.name)) << from.toStdString();
            EXPECT_EQ(fe_BIC(from, 2), u8(a.shortName)) << from.toStdString();
        }
    }
}

TEST_F(Iban, IbansHaveTheLengthTheRegistryGivesFinland)
{
    // A length of 0 means that the registry has no figure to compare with. The Finnish example
    // FI2112345600000785 has 18 characters.
    const int length = registryIbanLength(QStringLiteral("FI"));
    if (length == 0) GTEST_SKIP() << "the IBAN registry of the shared corpus is not present";
    for (const GroupAccount& a : groupAccounts()) EXPECT_EQ(fe_IBAN(a.readable, 0).size(), length) << a.readable;
}

TEST_F(Iban, BuildingRefusesAnInvalidAccount)
{
    // In turn: a wrong last digit (785 would be right), a trailing letter, an IBAN where an
    // account is expected, and nothing at all. Each gives an empty text, not an error.
    for (const char* account : {"123456-780", "123456 785x", "FI2112345600000785", ""}) {
        for (qint16 mode : {0, 1, 3}) EXPECT_EQ(fe_IBAN(account, mode), "") << account << " " << mode;
    }
}

TEST_F(Iban, CheckingGivesTheTextBackAsItWasGiven)
{
    // Mode 2 only checks. A valid IBAN comes back with its own blanks and letter case, an invalid
    // one as an empty text.
    struct Case {
        const char *text, *expected;
    } cases[] = {
        {"fi21 1234 5600 0007 85", "fi21 1234 5600 0007 85"},
        {" FI2112345600000785 ", " FI2112345600000785 "},
        {"FI21 1234 5600 0007 84", ""},
        {"FI21-1234", ""},  // neither a letter nor a digit
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(fe_IBAN(u8(c.text), 2), u8(c.expected)) << c.text;
}

TEST_F(Iban, EveryPublishedIbanIsCheckedByItsCheckDigits)
{
    const auto blocks = vectorBlocks(QStringLiteral("python-stdnum__test_iban.doctest"));
    if (blocks.empty()) GTEST_SKIP() << "the IBAN test vectors of the shared corpus are not present";
    int valid = 0, broken = 0;
    for (const VectorBlock& block : blocks) {
        // Blocks of valid numbers must pass and blocks with broken check digits must fail, so one
        // flag gives the expected result for both.
        const bool brokenCheckDigits = block.description.contains(QStringLiteral("broken checksums"));
        if (!block.listsValidNumbers() && !brokenCheckDigits) continue;  // invalid for other reasons, see below
        for (const QString& published : block.numbers) {
            EXPECT_EQ(fe_TarkistaIBAN(electronicForm(published)), !brokenCheckDigits) << published.toStdString();
            (brokenCheckDigits ? broken : valid)++;
        }
    }
    // Without these lower bounds the test would also pass if the block descriptions changed and
    // the loop skipped everything.
    EXPECT_GT(valid, 190);
    EXPECT_GT(broken, 10);
}

TEST_F(Iban, CheckDigitsAloneDecideNotTheCountrysLengthOrLetters)
{
    // Any country's IBAN is taken on its check digits: the published cases of the wrong
    // length, with a letter where the country has digits or of an unknown country all have
    // right ones.
    const auto blocks = vectorBlocks(QStringLiteral("python-stdnum__test_iban.doctest"));
    if (blocks.empty()) GTEST_SKIP() << "the IBAN test vectors of the shared corpus are not present";
    int checked = 0;
    for (const VectorBlock& block : blocks) {
        // Takes exactly the blocks that the previous test leaves out.
        if (block.listsValidNumbers() || block.description.contains(QStringLiteral("broken checksums"))) continue;
        const bool wrongLength = block.description.contains(QStringLiteral("wrong length"));
        for (const QString& published : block.numbers) {
            const QString iban = electronicForm(published);
            if (wrongLength) {
                // The blanks are removed from a temporary copy, as the length is compared without
                // them while the calls below get the text with its blanks.
                EXPECT_NE(QString(iban).remove(u' ').size(), registryIbanLength(iban.left(2)))
                    << published.toStdString();
            }
            EXPECT_TRUE(fe_TarkistaIBAN(iban)) << published.toStdString();
            EXPECT_FALSE(fe_onkoIBANFI(iban)) << published.toStdString();
            ++checked;
        }
    }
    EXPECT_GE(checked, 8);
}

TEST_F(Iban, PublishedFinnishIbansAreFinnishAndOthersAreNot)
{
    const auto blocks = vectorBlocks(QStringLiteral("python-stdnum__test_iban.doctest"));
    if (blocks.empty()) GTEST_SKIP() << "the IBAN test vectors of the shared corpus are not present";
    int finnish = 0;
    // Only the first block is read here, and the three Finnish numbers expected at the end are
    // those of that block.
    for (const QString& published : blocks.at(0).numbers) {
        const QString iban = electronicForm(published);
        const bool isFinnish = iban.startsWith(QStringLiteral("FI"));
        EXPECT_EQ(fe_onkoIBANFI(iban), isFinnish) << published.toStdString();
        if (isFinnish) {
            // The account taken out of a Finnish IBAN must itself pass the account check, which
            // the check digits alone do not prove.
            EXPECT_TRUE(fe_TarkistaTili(fe_suomitili(iban))) << published.toStdString();
            EXPECT_FALSE(fe_BIC(iban, 0).isEmpty()) << published.toStdString();
            ++finnish;
        } else {
            EXPECT_EQ(fe_BIC(iban, 0), "") << published.toStdString();
        }
    }
    EXPECT_EQ(finnish, 3);
}

TEST_F(Iban, FinnishIbanNeedsAValidAccountAsWellAsCheckDigits)
{
    // The valid account ends in 785 and has check digits 21. Ending in 780 lowers the number by 5
    // at the place worth 10^6, which is 27 modulo 97, so the check digits rise by 135: 21 + 135 -
    // 97 = 59.
    const QString rightDigitsWrongAccount = QStringLiteral("FI5912345600000780");
    EXPECT_TRUE(fe_TarkistaIBAN(rightDigitsWrongAccount));
    EXPECT_FALSE(fe_onkoIBANFI(rightDigitsWrongAccount));
    for (qint16 mode : {0, 1, 2}) EXPECT_EQ(fe_BIC(rightDigitsWrongAccount, mode), "") << mode;
    EXPECT_EQ(fe_BIC("123456-780", 0), "");
}

TEST_F(Iban, GroupFourBankDependsOnTheDay)
{
    // The days are the last one before and the first one of each change: accounts starting with 41
    // move on 2 November 2014, those with 47 on 7 February 2015. The 405 and 497 accounts keep
    // their bank throughout.
    struct Case {
        QDate day;
        const char *aktia405, *aktia497, *pop47, *savings41;
    } cases[] = {
        {QDate(2014, 11, 1), "HELSFIHH", "HELSFIHH", "HELSFIHH", "HELSFIHH"},
        {QDate(2014, 11, 2), "HELSFIHH", "HELSFIHH", "HELSFIHH", "ITELFIHH"},
        {QDate(2015, 2, 6), "HELSFIHH", "HELSFIHH", "HELSFIHH", "ITELFIHH"},
        {QDate(2015, 2, 7), "HELSFIHH", "HELSFIHH", "POPFFI22", "ITELFIHH"},
    };
    for (const Case& c : cases) {
        setToday(c.day);
        const auto at = c.day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(fe_BIC("405510-46", 0), c.aktia405) << at;
        EXPECT_EQ(fe_BIC("497020-15001", 0), c.aktia497) << at;
        EXPECT_EQ(fe_BIC("470010-29", 0), c.pop47) << at;
        EXPECT_EQ(fe_BIC("412345-67896", 0), c.savings41) << at;
    }
    // A day between the two changes: 41 already has its new bank, while 47 still has the old one.
    setToday(QDate(2015, 1, 1));
    EXPECT_EQ(fe_BIC("412345-67896", 1), u8("Säästöpankki"));
    EXPECT_EQ(fe_BIC("470010-29", 2), "AKTIA");
}

TEST_F(Iban, RecordsetAccountsFillEmptyIbanAndBicFields)
{
    jet::Database db = jet::Database::create(rootPath(QStringLiteral("tilit.db")));
    db.execute(QStringLiteral("CREATE TABLE Myyjat (Nimi TEXT(20), Tili TEXT(20), IBAN TEXT(40), BIC TEXT(11))"));
    db.execute(QStringLiteral("INSERT INTO Myyjat VALUES ('tyhja', '123456-785', NULL, NULL)"));
    // An IBAN of blanks counts as empty, so it is filled and the BIC beside it is replaced.
    db.execute(QStringLiteral("INSERT INTO Myyjat VALUES ('blanko', '500001-234565', '  ', 'X')"));
    db.execute(
        QStringLiteral("INSERT INTO Myyjat VALUES ('valmis', '123456-785', 'DE89370400440532013000', 'COBADEFF')"));
    // An account that fails its check gets no IBAN, and the BIC already there is cleared.
    db.execute(QStringLiteral("INSERT INTO Myyjat VALUES ('virhe', '123456-780', NULL, 'X')"));
    db.execute(QStringLiteral("INSERT INTO Myyjat VALUES ('eitilia', NULL, NULL, NULL)"));

    auto rs = db.openRecordset(QStringLiteral("Myyjat"));
    SEPA_Tilikentasta_IBAN_ja_BIC_kenttiin(*rs, QStringLiteral("Tili"), QStringLiteral("IBAN"), QStringLiteral("BIC"));

    // The zeros that fill an account to 14 digits go after the sixth digit of 123456-785 but after
    // the seventh of 500001-234565, giving 5000012 00 34565. An IBAN that is already there stays,
    // even where it does not belong to the account.
    const QStringList expected = {
        "tyhja|FI21 1234 5600 0007 85|NDEAFIHH",
        "blanko|FI14 5000 0120 0345 65|OKOYFIHH",
        "valmis|DE89370400440532013000|COBADEFF",
        "virhe||",
        "eitilia||",
    };
    QStringList rows;
    auto check = db.openRecordset(QStringLiteral("SELECT Nimi, IBAN, BIC FROM Myyjat"));
    // A Null and an empty text both print as nothing here, so the comparison does not tell them
    // apart.
    for (check->moveFirst(); !check->eof(); check->moveNext())
        rows << check->value(0).toString() + u'|' + check->value(1).toString() + u'|' + check->value(2).toString();
    EXPECT_EQ(rows, expected);
    EXPECT_FALSE(prompts.busy());
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Iban, AnEmptyRecordsetIsLeftAlone)
{
    jet::Database db = jet::Database::create(rootPath(QStringLiteral("tyhja.db")));
    db.execute(QStringLiteral("CREATE TABLE Myyjat (Tili TEXT(20), IBAN TEXT(40), BIC TEXT(11))"));
    auto rs = db.openRecordset(QStringLiteral("Myyjat"));
    // With no rows there is no current record, so the call has to return without reading or
    // editing one.
    SEPA_Tilikentasta_IBAN_ja_BIC_kenttiin(*rs, QStringLiteral("Tili"), QStringLiteral("IBAN"), QStringLiteral("BIC"));
    EXPECT_TRUE(prompts.problems.isEmpty());
    EXPECT_EQ(rs->recordCount(), 0);
}
