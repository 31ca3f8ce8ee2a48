/*
 * Checks the filling of placeholders in SQL text, the stored font size and the text listing of a
 * database's fields. Replacing one placeholder is tested as a plain function; the rest needs a
 * company folder, because values and paths are read from files there or in the root folder. The
 * listings go to a working file that is handed to a viewer, and the tests put in a viewer of their
 * own that notes the file name. Messages and problem reports are collected by the test environment
 * and counted.
 */
#include "reports/sqltilasto.h"

#include "common/tyotiedostot.h"
#include "core/globals.h"
#include "core/tiedostot.h"
#include "ledger/ledger_fixture.h"
#include "platform/jet/database.h"
#include "support/testenv.h"

#include <QDir>

namespace {

using sqltilasto::korvaaMuuttuja;

// The quote that opened the literal decides what is doubled in the answer: O'Brien becomes
// O''Brien between apostrophes, while between double quotes an apostrophe stays as it is. Outside
// literals and within brackets the answer goes in unchanged.
TEST(KorvaaMuuttuja, AnAnswerStaysOneValueInsideALiteralAndGoesInAsTypedElsewhere)
{
    struct Tapaus {
        const char* sql;
        const char* arvo;
        const char* odotettu;
    };
    // The first case also shows that %2 is left for a later call. In the fourth, x' becomes x''
    // and the literal's own closing quote follows, hence three in a row.
    const Tapaus tapaukset[] = {
        {"WHERE Val(x) BETWEEN %1 AND %2", "10", "WHERE Val(x) BETWEEN 10 AND %2"},
        {"WHERE [Myyjän nimi] = '%1'", "O'Brien", "WHERE [Myyjän nimi] = 'O''Brien'"},
        {"WHERE [Myyjän nimi] = \"%1\"", "a\"b'c", "WHERE [Myyjän nimi] = \"a\"\"b'c\""},
        {"WHERE a = '%1' OR b = '%1'", "x'", "WHERE a = 'x''' OR b = 'x'''"},
        // A doubled quote inside a literal does not end it; a name in brackets holds no literal.
        {"WHERE a = 'it''s %1' AND [b'c] = %1", "'", "WHERE a = 'it''s ''' AND [b'c] = '"},
        // What the answer brings in is not searched again.
        {"SELECT '%1', %1", "%1", "SELECT '%1', %1"},
        {"SELECT [%1] FROM t", "Summa", "SELECT [Summa] FROM t"},
    };
    for (const Tapaus& t : tapaukset)
        EXPECT_EQ(korvaaMuuttuja(QString::fromUtf8(t.sql), QStringLiteral("%1"), QString::fromUtf8(t.arvo)),
                  QString::fromUtf8(t.odotettu))
            << t.sql;
}

class Kiinteat : public TestEnv {};

TEST_F(Kiinteat, TheSystemsValuesGoInAndTheJournalPlaceholderIsToldAndEmptied)
{
    // The folder name holds an apostrophe, so %90 within a literal must come out with it doubled.
    gYrityksenHakemisto = openCompany(QStringLiteral("O'Neil"));
    // The value of %91 is read from this line of the company's file.
    writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"), "ASIAKKAAT = c:\\asiakkaat.kda\r\n");
    const QString tulos =
        sqltilasto::korvaaKiinteatMuuttujat(QStringLiteral("'%90' %91 '%92' %93 %94 %95 %96 %97"));
    // replace changes the string in place, so it works on a copy and the global path stays intact.
    QString kansio = gYrityksenHakemisto;
    // %93 leaves nothing between its two spaces, and %97 is not among the system's values and
    // stays for the user's own answers.
    EXPECT_EQ(tulos, u'\'' + kansio.replace(u'\'', QStringLiteral("''"))
                         + QStringLiteral("' c:\\asiakkaat.kda ''  [pmk_summa_] [pmk_rivit_] 0 %97"));
    EXPECT_TRUE(gYrityksenHakemisto.endsWith(QDir::separator()));
    // Of the placeholders in the text, %93 alone is told to the user.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("SQL-lauseessa muuttuja %93, joka viittaa")));
}

TEST_F(Kiinteat, TheFontSizeIsReadWithinTheList)
{
    // Sizes are kept within 8 and 40: an empty line and 7 give 8, and 55 gives 40. A fraction is
    // rounded, 12.6 to 13.
    const std::pair<const char*, int> tapaukset[] = {{"12", 12}, {"", 8}, {"7", 8}, {"12.6", 13}, {"55", 40}};
    for (const auto& [rivi, koko] : tapaukset) {
        writeBytes(gJuurenPolku + QStringLiteral("sqlfont.oma"), QByteArray(rivi) + "\r\n");
        EXPECT_EQ(sqltilasto::fonttikoko(), koko) << rivi;
    }
    // The size is written as one line ending in CR LF, the form the cases above are read from.
    sqltilasto::tallennaFonttikoko(14);
    EXPECT_EQ(readBytes(gJuurenPolku + QStringLiteral("sqlfont.oma")), QByteArray("14\r\n"));
}

class Kenttaluettelo : public KirjanpitoTesti {};

TEST_F(Kenttaluettelo, TheLedgersListNamesItsTablesWithTemplatesAndTypes)
{
    QStringList naytetyt;
    // The viewer writes to naytetyt by reference, so the list must outlive each call to it.
    asetaTiedostonNayttaja([&](const QString& tiedosto) { naytetyt << tiedosto; });
    KentatMuistioon(gOstoreskontraKanta);
    const QString tiedosto = tyotiedosto(QStringLiteral("~sqlkvo.tmp"));
    ASSERT_EQ(naytetyt, QStringList{tiedosto});
    const QString teksti = QString::fromLatin1(readBytes(tiedosto));
    EXPECT_TRUE(teksti.startsWith(QStringLiteral("Tietokanta = ") + gOstoreskontraKanta + QStringLiteral("\r\n\r\nTaulukot:\r\n")));
    // The listing has the fields three times: in a template with bare names, in one with the
    // table's name before each field, and with their types. The parts are looked for separately,
    // so their order is not tested.
    const QStringList odotetut{
        QStringLiteral("[Ostolaskut]\r\n"),
        QStringLiteral("Ostolaskut:\r\nSELECT\r\n[Reskontratunniste],\r\n"),
        QStringLiteral("FROM [Ostolaskut]\r\nWHERE\r\nCDate([***]) BETWEEN DateValue('%1') AND DateValue('%2') AND\r\n"
                       "[Laskun summa valuutassa] <> 0\r\n\r\n"),
        QStringLiteral("\r\nTaulukko + kenttä:\r\n"),
        QStringLiteral("Ostolaskut:\r\nSELECT\r\n[Ostolaskut].[Reskontratunniste],\r\n"),
        QStringLiteral("WHERE\r\nCDate([***]) BETWEEN DateValue('%1') AND DateValue('%2') AND\r\n"
                       "[Ostolaskut].[Laskun summa valuutassa] <> 0\r\n\r\n"),
        QStringLiteral("\r\nTietotyypit:\r\n"),
        QStringLiteral("[Ostolaskut].[Reskontratunniste] TEXT (255)\r\n"),
        QStringLiteral("[Ostolaskut].[Summa] DOUBLE\r\n"),
        QStringLiteral("] DATETIME\r\n"),
    };
    for (const QString& osa : odotetut) EXPECT_TRUE(teksti.contains(osa)) << osa.toStdString();
}

TEST_F(Kenttaluettelo, ATableWithoutADoubleGetsNoAmountLineAndSystemTablesStayOut)
{
    const QString polku = gYrityksenHakemisto + QStringLiteral("muu.db");
    {
        // The inner block closes the database before the listing opens the same file.
        jet::Database kanta = jet::Database::create(polku);
        // None of these types is DOUBLE, so the template has no field for its "<> 0" condition.
        kanta.execute(QStringLiteral("CREATE TABLE Nimet (Nimi TEXT(50), Kpl LONG, Kylla YESNO, Huom MEMO)"));
        kanta.execute(QStringLiteral("CREATE TABLE MSysObjects (Id LONG)"));
    }
    const QString teksti = sqltilasto::kenttaluettelo(polku);
    EXPECT_FALSE(teksti.contains(QStringLiteral("<> 0")));
    EXPECT_FALSE(teksti.contains(QStringLiteral("MSys")));
    // A text field shows its width, and YESNO is listed as BOOLEAN.
    EXPECT_TRUE(teksti.contains(QStringLiteral("[Nimet].[Nimi] TEXT (50)\r\n[Nimet].[Kpl] LONG\r\n[Nimet].[Kylla] "
                                               "BOOLEAN\r\n[Nimet].[Huom] MEMO\r\n")));
}

TEST_F(Kenttaluettelo, TheFilesNameKeepsOnlyLettersAndDigitsOfThePathsEnd)
{
    // The name is made of the path's last three characters, less those that are not letters or
    // digits: "qmk" stays whole, "/.." leaves nothing and "b/c" becomes "bc".
    EXPECT_EQ(sqltilasto::kenttaluettelonTiedosto(QStringLiteral("c:\\a\\myyja.qmk")),
              tyotiedosto(QStringLiteral("~sqlqmk.tmp")));
    EXPECT_EQ(sqltilasto::kenttaluettelonTiedosto(QStringLiteral("/x/../..")),
              tyotiedosto(QStringLiteral("~sql.tmp")));
    EXPECT_EQ(sqltilasto::kenttaluettelonTiedosto(QStringLiteral("a/b/c")),
              tyotiedosto(QStringLiteral("~sqlbc.tmp")));
}

TEST_F(Kenttaluettelo, SideRegistersWithoutPathsListTheSellerRegisterOfTheCompany)
{
    expectProblemReports();
    QStringList naytetyt;
    asetaTiedostonNayttaja([&](const QString& tiedosto) { naytetyt << tiedosto; });
    // Gives one register a path, to a file that is not there; the others have none and fall back
    // to myyja.qmk in the company's folder.
    writeBytes(gYrityksenHakemisto + QStringLiteral("mykort.oma"),
               "txtPolku = " + (gYrityksenHakemisto + QStringLiteral("puuttuu.qmk")).toUtf8() + "\r\n");
    {
        jet::Database kanta = jet::Database::create(gYrityksenHakemisto + QStringLiteral("myyja.qmk"));
        kanta.execute(QStringLiteral("CREATE TABLE Myyjat (Nimi TEXT(30))"));
    }
    sqltilasto::oheisetMuistioon();
    const QString myyjat = tyotiedosto(QStringLiteral("~sqlqmk.tmp"));
    // The third register's file is missing: reported, and its list not shown.
    EXPECT_EQ(naytetyt, (QStringList{myyjat, myyjat}));
    EXPECT_EQ(prompts.problems.size(), 1);
}

}  // namespace
