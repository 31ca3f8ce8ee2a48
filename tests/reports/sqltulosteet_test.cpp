/*
 * Checks what can be made of a query result: addresses on the clipboard, a message of column sums
 * and a printed quick list with its widths, formats and subtitle. The fixture creates a table T in
 * a database of its own and opens it as the result to be handled. What the code copies, asks,
 * tells or prints is recorded by the test environment and compared afterwards. These records and T
 * last through a test, so a test with several rounds clears or drops them in between, or counts on
 * from the earlier ones.
 */
#include "reports/sqltulosteet.h"

#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "support/testenv.h"

#include <QDateTime>

namespace {

class Tulosteet : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        // The company comes before the database, whose path is built from its folder.
        gYrityksenHakemisto = openCompany();
        kanta = jet::Database::create(gYrityksenHakemisto + QStringLiteral("tulos.db"));
    }

    // A table of the given column declarations and rows, opened as a query result.
    std::shared_ptr<jet::Recordset> tulos(const QString& sarakkeet, const QList<QVariantList>& rivit)
    {
        // T must not exist yet, so a test that calls this again drops the table first.
        kanta.execute(QStringLiteral("CREATE TABLE T (%1)").arg(sarakkeet));
        for (const QVariantList& rivi : rivit) {
            // One question mark per value: the row must have as many values as the table has
            // columns, and quotes in them need no care.
            QStringList paikat(rivi.size(), QStringLiteral("?"));
            kanta.execute(QStringLiteral("INSERT INTO T VALUES (%1)").arg(paikat.join(u',')), rivi);
        }
        return kanta.openRecordset(QStringLiteral("SELECT * FROM T"));
    }

    // Kept as a member so that the database stays open while a test reads the recordsets taken
    // from it.
    jet::Database kanta;
};

TEST_F(Tulosteet, EmailAddressesAreCopiedByLineOrByCommaAndCounted)
{
    struct Tapaus {
        const char* kentta;
        QStringList osoitteet;
        // With 1 the addresses are joined by commas with none at the end; with 0 each one is
        // followed by a line break, the last one too.
        int kohta;
        const char* teksti;
        const char* viesti;
    };
    // The column is found by its name whatever the case of the letters. The count is of addresses
    // copied out of rows: an empty value or a text that is no address adds to the second number
    // but not to the first, so three rows with one empty give 2/3.
    const Tapaus tapaukset[] = {
        {"Sähköposti", {"a@x.fi", "", "b@y.fi"}, 1, "a@x.fi,b@y.fi", "Kopioitu leikepöydälle 2/3 osoitetta"},
        {"email", {"a@x.fi", "", "b@y.fi"}, 0, "a@x.fi\r\nb@y.fi\r\n", "Kopioitu leikepöydälle 2/3 osoitetta"},
        {"SÄHKÖPOSTI", {"ei osoite", "x"}, 1, "", "Kopioitu leikepöydälle 0/2 osoitetta"},
    };
    for (const Tapaus& t : tapaukset) {
        if (kanta.hasTable(QStringLiteral("T"))) kanta.execute(QStringLiteral("DROP TABLE T"));
        QList<QVariantList> rivit;
        // The name goes first, so the address is not simply the first field.
        for (const QString& osoite : t.osoitteet) rivit << QVariantList{QStringLiteral("Nimi"), osoite};
        const auto rs = tulos(QStringLiteral("Nimi TEXT(20), [%1] TEXT(50)").arg(QString::fromUtf8(t.kentta)), rivit);
        // Without this the check for exactly one message would fail from the second case on.
        prompts.messages.clear();
        sqltulosteet::kopioiSahkopostit(*rs, t.kohta);
        EXPECT_EQ(clipboard.text(), QString::fromUtf8(t.teksti)) << t.kentta;
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_EQ(prompts.messages[0].text, QString::fromUtf8(t.viesti));
        EXPECT_EQ(prompts.messages[0].title, QStringLiteral("KOPIOITU LEIKEPÖYDÄLLE"));
    }

    kanta.execute(QStringLiteral("DROP TABLE T"));
    // The value is an address, but the column's name is not one that is recognised, so nothing may
    // reach the clipboard.
    const auto ilman = tulos(QStringLiteral("Osoite TEXT(50)"), {{QStringLiteral("a@x.fi")}});
    clipboard.written.clear();
    sqltulosteet::kopioiSahkopostit(*ilman, 1);
    EXPECT_TRUE(clipboard.written.isEmpty());
    EXPECT_EQ(prompts.messages.last().title, QStringLiteral("EI KOPIOITU"));
}

TEST_F(Tulosteet, TheSumsMessageHasALinePerFieldAndAnAverageOnlyForASumNotZero)
{
    const auto rs = tulos(QStringLiteral("Nimi TEXT(20), Summa DOUBLE, Maara TEXT(10)"),
                          {{QStringLiteral("Alfa"), 10.5, QStringLiteral("2 kpl")},
                           {QStringLiteral("Beta"), 1000.0, QVariant()},
                           {QStringLiteral("Gamma"), QVariant(), QStringLiteral("1,5")}});
    // The average divides by the number of rows, nulls included: 1010.5 / 3 = 336.83 and 3.5 / 3 =
    // 1.17. Text counts by the number it starts with, "2 kpl" as 2 and "1,5" as 1.5, and the names
    // add up to 0.
    EXPECT_EQ(sqltulosteet::sarakkeidenSummat(*rs),
              QStringLiteral(" 1 - Nimi: 0,00\r\n"
                             " 2 - Summa: 1010,50 (Keskiarvo: 336,83)\r\n"
                             " 3 - Maara: 3,50 (Keskiarvo: 1,17)\r\n"
                             "\r\nRivejä yhteensä 3 kpl"));
    kanta.execute(QStringLiteral("DELETE FROM T"));
    // A result without rows raises an error; it does not give a message of zeros.
    expectVbError(3021, [&] { sqltulosteet::sarakkeidenSummat(*kanta.openRecordset(QStringLiteral("T"))); }, "empty");
}

TEST_F(Tulosteet, TheQuickListsColumnsFollowTheGridAndTheirValues)
{
    // The 13.9 is shared in proportion to the grid's widths. In the second case 1 of 1001 gives
    // 0.01, which is cut to 0 and stays 0 where taking off 0.1 would make it negative.
    const std::pair<QList<double>, const char*> leveydet[] = {
        {{1000, 1000, 2000}, "3.3;3.3;6.8;"},  // 3.475 → 3.48 → 3.4 less 0.1
        {{1000, 1, 0}, "13.7;0;0;"},
    };
    for (const auto& [grid, odotettu] : leveydet)
        EXPECT_EQ(sqltulosteet::pikalistanLeveydet(grid, 13.9), QString::fromUtf8(odotettu));

    const auto rs = tulos(QStringLiteral("Summa DOUBLE, Teksti TEXT(20), Lyhyt TEXT(5), Nimi TEXT(20), Pvm DATETIME"),
                          {{12.5, QStringLiteral("1 234,50"), QStringLiteral(",50"), QStringLiteral("Alfa"),
                            QDateTime(QDate(2024, 1, 2), QTime())}});
    // The value decides as well as the type: the text "1 234,50" is formatted as an amount, while
    // ",50", plain text and the date get v.
    EXPECT_EQ(sqltulosteet::pikalistanMuodot(*rs), QStringLiteral("0.00;0.00;v;v;v;"));
    // A parameter without a value is left out along with its name.
    EXPECT_EQ(sqltulosteet::alaotsikkoehdotus({{QStringLiteral("Alku"), QStringLiteral("1.1.2024")},
                                               {QStringLiteral("Tyhjä"), QString()},
                                               {QStringLiteral("Loppu"), QStringLiteral("31.1.2024")}}),
              QStringLiteral("Alku = 1.1.2024, Loppu = 31.1.2024"));
}

TEST_F(Tulosteet, ALandscapeQuickListLeavesThePrinterInPortraitForTheNextReport)
{
    const auto rs = tulos(QStringLiteral("Nimi TEXT(20), Summa DOUBLE"),
                          {{QStringLiteral("Alfa"), 12.5}, {QStringLiteral("Beta"), 1.25}});
    sqltulosteet::Pikalista lista{QStringLiteral("Kysely"), {{QStringLiteral("Alku"), QStringLiteral("1.1.")}},
                                  {1500, 1500}, 8, true};
    // The answer is queued before the call, because the list asks for its subtitle while it runs.
    prompts.answerInput(QStringLiteral("Alku = 1.1."));
    sqltulosteet::Pikalistaus(*rs, lista);
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_EQ(printers.lastJob().pages[0].orientation, print::vbPRORLandscape);
    EXPECT_EQ(prompts.inputPrompts, QStringList{QStringLiteral("TULOSTETAAN")});
    const QStringList tekstit = printers.lastJob().texts();
    for (const char* teksti : {"Kysely", "Alku = 1.1.", "Nimi", "Summa", "Alfa", "12,50", "1,25"})
        EXPECT_TRUE(tekstit.contains(QString::fromUtf8(teksti))) << teksti;
    // The 8 given in lista is the font size of the rows.
    EXPECT_EQ(printers.lastJob().pages[0].findText(QStringLiteral("Alfa"))->font.size, 8);

    lista.vaakaan = false;
    prompts.answerInput(QStringLiteral("Pysty"));
    sqltulosteet::Pikalistaus(*rs, lista);
    ASSERT_EQ(printers.jobs.size(), 2);
    // The first list was landscape; this one must not inherit that from the printer.
    EXPECT_EQ(printers.lastJob().pages[0].orientation, print::vbPRORPortrait);

    // No subtitle, no list.
    lista.vaakaan = true;
    prompts.answerInput(QString());
    sqltulosteet::Pikalistaus(*rs, lista);
    // The count is still 2, so the empty answer cancelled the list, and the printer is in portrait
    // although landscape was asked for.
    EXPECT_EQ(printers.jobs.size(), 2);
    EXPECT_EQ(print::current().orientation(), print::vbPRORPortrait);
}

}  // namespace
