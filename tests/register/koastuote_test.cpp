/*
 * Exercises creating a seller register database, numbering new sellers, finding the register's
 * path and setting the words of the work mode. Each test gets its own company folder from
 * KortistoTesti, whose SetUp puts gTyovaihe at "mk" and calls AsetaSanat. Creating a register
 * leaves it open in the globals gKortistoRs and gKortistoTaulu, so the tests look both at the file
 * and at those globals. Failures are collected in prompts.problems instead of being thrown to the
 * caller.
 */
#include "register/koastuote.h"

#include "core/asetukset.h"
#include "register/kortisto_fixture.h"

#include <QFile>

namespace {

using Koastuote = KortistoTesti;

TEST_F(Koastuote, NewRegisterHoldsTheSellerFieldsInOrder)
{
    const QString path = companyFile(QStringLiteral("myyja.qmk"));
    LuoUusiTietokanta(path);
    ASSERT_TRUE(prompts.problems.isEmpty());
    EXPECT_EQ(tables(path), QStringList{QStringLiteral("Myyjät")});
    const QList<jet::FieldDef> fields =
        jet::Database::open(path, jet::OpenMode::ReadOnly).fields(QStringLiteral("Myyjät"));
    // Position matters as well as name: registerFile and sellerFieldNames take the first fields of
    // the same seller layout by count.
    ASSERT_EQ(fields.size(), 37);
    EXPECT_EQ(fields[0].name, QStringLiteral("Nimi"));
    EXPECT_EQ(fields[10].name, QStringLiteral("Numero"));
    EXPECT_EQ(fields[23].name, QStringLiteral("Y-tunnus"));
    EXPECT_EQ(fields[36].name, QStringLiteral("BIC"));
    for (int i = 0; i < 37; ++i) {
        // Fields 27 to 31 are the memos; their size is not checked, while the 32 text fields hold
        // 255 characters each.
        const bool memo = i >= 27 && i <= 31;
        EXPECT_EQ(fields[i].type, memo ? jet::DaoType::Memo : jet::DaoType::Text) << i;
        if (!memo) {
            EXPECT_EQ(fields[i].size, 255) << i;
        }
    }
    // Creation also takes the new table into use, open for editing.
    ASSERT_TRUE(gKortistoRs);
    EXPECT_EQ(gKortistoTaulu, QStringLiteral("Myyjät"));
    EXPECT_EQ(gKortistoRs->name(), QStringLiteral("Myyjät"));
    EXPECT_TRUE(gKortistoRs->updatable());
}

// In "pk" mode the default table is "Ostolaskut", yet a newly created register must open on the
// seller table it really contains. AsetaSanat has to follow the change of gTyovaihe, because the
// words are stored in globals and not worked out on use.
TEST_F(Koastuote, NewRegisterInTheQuickCardViewOpensItsSellerTable)
{
    gTyovaihe = QStringLiteral("pk");
    AsetaSanat();
    LuoUusiTietokanta(companyFile(QStringLiteral("uusi.kxx")));
    EXPECT_TRUE(prompts.problems.isEmpty());
    EXPECT_EQ(gKortistoTaulu, QStringLiteral("Myyjät"));
    ASSERT_TRUE(gKortistoRs);
}

// The file need not be a database to block the creation: its bytes stay as they were and the one
// problem reported names the function.
TEST_F(Koastuote, NewRegisterOverAnExistingFileIsReportedAndOverwritesNothing)
{
    expectProblemReports();
    const QString path = companyFile(QStringLiteral("myyja.qmk"));
    writeBytes(path, "ei tietokanta");
    LuoUusiTietokanta(path);
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("LuoUusiTietokanta")));
    EXPECT_EQ(readBytes(path), QByteArray("ei tietokanta"));
}

// Numbers compare by value, not as text, where "5" would beat "1003". Spaces are skipped and
// reading stops at the first character that fits no number: " 1 2" gives 12 and "7x" gives 7, so
// 13 is next. Text without a leading number counts as 0, so "abc" alone gives 1, while a register
// with only empty or null numbers starts at 1001.
TEST_F(Koastuote, NextFreeNumberIsTheLargestLeadingNumberPlusOne)
{
    const struct {
        QStringList numbers;
        const char* next;
    } cases[] = {
        {{}, "1001"},           {{"", ""}, "1001"}, {{"5", "12", "1003"}, "1004"},
        {{"12", "A7"}, "13"},   {{"abc"}, "1"},     {{"1001.5", "999"}, "1002.5"},
        {{" 1 2", "7x"}, "13"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString path = companyFile(QStringLiteral("n%1.qmk").arg(n++));
        QList<QList<QPair<QString, QString>>> rows;
        for (const QString& number : c.numbers)
            rows << QList<QPair<QString, QString>>{{QStringLiteral("Numero"), number}};
        // A record whose number is null joins every case, so the first case tests a null and not
        // an empty table.
        rows << QList<QPair<QString, QString>>{{QStringLiteral("Nimi"), QStringLiteral("ilman numeroa")}};
        registerFile(path, 37, rows);
        EXPECT_EQ(VapaaMyyjanumero(path, QStringLiteral("Myyjät"), QStringLiteral("Numero")), QString::fromUtf8(c.next))
            << c.numbers.join(',').toStdString();
    }
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Koastuote, NextFreeNumberOfAMissingRegisterIsReportedAsEmpty)
{
    expectProblemReports();
    EXPECT_EQ(VapaaMyyjanumero(companyFile(QStringLiteral("puuttuu.qmk")), QStringLiteral("Myyjät"),
                               QStringLiteral("Numero")),
              QString());
    EXPECT_EQ(prompts.problems.size(), 1);
}

// The test calls neither edit() nor update(): the function itself stores the pending new record,
// and later opens the existing one for change. The second call must see the 1006 just written, so
// the seller that had 1005 gets 1007.
TEST_F(Koastuote, StoredNumberIsTakenAndWrittenInOneTransaction)
{
    const QString path = companyFile(QStringLiteral("myyja.qmk"));
    registerFile(path, 37, {{{QStringLiteral("Numero"), QStringLiteral("1005")}}});
    jet::Database kanta = jet::Database::open(path);
    const auto rs = kanta.openRecordset(QStringLiteral("Myyjät"), jet::RecordsetType::Dynaset);
    rs->addNew();
    rs->setValue(QStringLiteral("Nimi"), QStringLiteral("Uusi Oy"));
    EXPECT_EQ(tallennaVapaaMyyjanumero(*rs, QStringLiteral("Myyjät"), QStringLiteral("Numero")),
              QStringLiteral("1006"));
    rs->moveFirst();
    EXPECT_EQ(tallennaVapaaMyyjanumero(*rs, QStringLiteral("Myyjät"), QStringLiteral("Numero")),
              QStringLiteral("1007"));

    EXPECT_EQ(databaseRows(path, "SELECT Nimi, Numero FROM Myyjät"), (QStringList{"<null>|1007", "Uusi Oy|1006"}));
}

// A missing setting file, an empty one and a blank value all fall back to myyja.qmk in the company
// folder. A path that is set is returned as it stands, although no file exists there.
TEST_F(Koastuote, RegisterPathComesFromThePathSettingOrIsTheDefault)
{
    const QString standard = kansio + QStringLiteral("myyja.qmk");
    const QString setting = kansio + QStringLiteral("mykort.oma");
    EXPECT_EQ(Myyjakortisto(), standard);
    writeBytes(setting, "");
    EXPECT_EQ(Myyjakortisto(), standard);
    writeBytes(setting, "txtPolku = \r\n");
    EXPECT_EQ(Myyjakortisto(), standard);
    const QString other = root.path() + QStringLiteral("/yhteinen/myyjät.qmk");
    se_IniKirjoita(setting, {}, QStringLiteral("txtPolku"), other);
    EXPECT_EQ(Myyjakortisto(), other);
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// Of the modes tried only "pk" has words of its own; an empty mode gets the seller words too.
TEST_F(Koastuote, ModeWordsFollowTheWorkMode)
{
    for (const char* mode : {"mk", "ol", ""}) {
        gTyovaihe = QString::fromUtf8(mode);
        AsetaSanat();
        EXPECT_EQ(QStringList({gKortistoSana, gKortistoOletustaulu, gKortistoPaate}),
                  (QStringList{"myyjä", "Myyjät", "qmk"}));
    }
    gTyovaihe = QStringLiteral("pk");
    AsetaSanat();
    EXPECT_EQ(QStringList({gKortistoSana, gKortistoOletustaulu, gKortistoPaate}),
              (QStringList{"", "Ostolaskut", "k*"}));
}

}  // namespace
