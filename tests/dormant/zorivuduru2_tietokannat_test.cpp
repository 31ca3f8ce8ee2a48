/*
 * Exercises routines that copy, sort and rebuild database tables, add a currency field and ask
 * whether a query gives rows. The fixture creates a fresh kanta.db with a target table and a work
 * table; a test passes the file's path to a routine and then opens the file again to see what it
 * holds. Failures are expected as entries in prompts.problems and not as exceptions, so the tests
 * that provoke them call expectProblemReports first and then count the entries.
 */
#include "support/testenv.h"

#include "common/euro.h"
#include "dormant/zorivuduru2_tietokannat.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"

#include <QDir>
#include <QFile>

using namespace dormant;

namespace {

// Nimet starts with the single row "vanha", which zzTyo lacks, so a test can tell an untouched
// target from a refilled one.
class Taulut : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        path = rootPath(QStringLiteral("kanta.db"));
        jet::Database db = jet::Database::create(path);
        db.execute(QStringLiteral("CREATE TABLE Nimet (Nimi TEXT(20), Luku LONG, Summa DOUBLE)"));
        db.execute(QStringLiteral("CREATE TABLE zzTyo (Nimi TEXT(20), Luku LONG, Summa DOUBLE)"));
        // Two names share each Luku value, which leaves ties for a second sort key to settle.
        const char* rows[][2] = {{"Öljy", "2"}, {"Aamu", "1"}, {"Beta", "2"}, {"Åke", "1"}};
        for (const auto& row : rows)
            db.execute(QStringLiteral("INSERT INTO zzTyo VALUES (?, ?, 1.5)"),
                       {QString::fromUtf8(row[0]), QString::fromLatin1(row[1])});
        db.execute(QStringLiteral("INSERT INTO Nimet VALUES ('vanha', 9, 0)"));
    }
    QStringList rows(const QString& sql) const { return databaseRows(path, sql); }
    QString path;
};

TEST_F(Taulut, RecordsetCopiedOverAnExistingTable)
{
    {
        // The source database and its recordset live in this block, so both are gone before rows()
        // reads the file. During the copy the routine gets the same file by path while it is still
        // open here.
        jet::Database db = jet::Database::open(path);
        auto rs = db.openRecordset(QStringLiteral("SELECT Nimi, Luku FROM zzTyo"));
        se_KopioiRsTauluksi(*rs, path, QStringLiteral("Nimet"));
    }
    // Four rows and not five: the old row "vanha" does not survive the copy.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Nimet")).size(), 4);
    EXPECT_EQ(rows(QStringLiteral("SELECT Nimi, Luku FROM Nimet")).first(), QStringLiteral("Öljy|2"));
}

TEST_F(Taulut, SortedRefillByOneAndTwoKeys)
{
    se_PalautaTauluAakkostettunaQek(path, QStringLiteral("Nimet"), QStringLiteral("zzTyo"), QStringLiteral("Nimi"),
                                    QStringLiteral("DESC"), {}, {});
    // Ö and Å rank above the plain letters, so the descending order starts with them.
    EXPECT_EQ(rows(QStringLiteral("SELECT Nimi FROM Nimet")), (QStringList{"Öljy", "Åke", "Beta", "Aamu"}));
    // A successful refill uses up its work table. The second refill therefore needs a new one,
    // made below from the sorted Nimet.
    EXPECT_FALSE(jet::Database::open(path).hasTable(QStringLiteral("zzTyo")));

    jet::Database db = jet::Database::open(path);
    db.execute(QStringLiteral("SELECT * INTO zzToinen FROM Nimet"));
    db.close();
    se_PalautaTauluAakkostettunaQek(path, QStringLiteral("Nimet"), QStringLiteral("zzToinen"), QStringLiteral("Luku"),
                                    QStringLiteral("asc"), QStringLiteral("Nimi"), QStringLiteral("DESC"));
    // Luku ascending gives the groups {Aamu, Åke} and {Öljy, Beta}; Nimi descending then orders
    // each group, so Åke precedes Aamu and Öljy precedes Beta. The direction is accepted in lower
    // case too.
    EXPECT_EQ(rows(QStringLiteral("SELECT Nimi FROM Nimet")), (QStringList{"Åke", "Aamu", "Öljy", "Beta"}));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// Table names, field names and directions end up in SQL text, where they cannot be bound as
// values. A call with an unusable one must leave both tables in place and give one report.
TEST_F(Taulut, NamesAndDirectionsFromTheCallerChangeNoStatement)
{
    expectProblemReports();
    const QStringList before = rows(QStringLiteral("SELECT Nimi FROM Nimet"));
    struct Case {
        const char* name;
        QString target, work, field, direction;
    };
    const Case cases[] = {
        {"direction", "Nimet", "zzTyo", "Nimi", "DESC; DROP TABLE Nimet"},
        {"bracket in a field", "Nimet", "zzTyo", "Nimi] ; DROP TABLE Nimet; --", "ASC"},
        {"quote in a table", "Nimet", "zzTyo\"; DROP TABLE Nimet", "Nimi", "ASC"},
        {"unknown field: the target stays as it was", "Nimet", "zzTyo", "Puuttuu", "ASC"},
    };
    for (const Case& c : cases) {
        se_PalautaTauluAakkostettunaQek(path, c.target, c.work, c.field, c.direction, {}, {});
        EXPECT_EQ(rows(QStringLiteral("SELECT Nimi FROM Nimet")), before) << c.name;
        EXPECT_TRUE(jet::Database::open(path).hasTable(QStringLiteral("zzTyo"))) << c.name;
    }
    // One report for each of the four cases, so none is refused silently or reported twice.
    EXPECT_EQ(prompts.problems.size(), 4);
}

TEST_F(Taulut, RebuildKeepsWorkTablesAndReadableRows)
{
    const QString target = rootPath(QStringLiteral("uusi.db"));
    // The target exists beforehand and is no database, so opening it below works only if the
    // rebuild has replaced it.
    writeBytes(target, "vanha");
    se_PelastaTietokanta2(path, target);
    const jet::Database db = jet::Database::open(target);
    QStringList tables = db.tableNames();
    // Sorting makes the comparison independent of the order in which the tables were created in
    // the new file.
    tables.sort();
    EXPECT_EQ(tables, (QStringList{"Nimet", "zzTyo"}));
    EXPECT_EQ(databaseRows(target, QStringLiteral("SELECT Nimi FROM zzTyo")).size(), 4);
}

// A rebuild onto its own source, by any name of it, is refused before anything is deleted.
TEST_F(Taulut, RebuildOntoItsOwnSourceLeavesItAsItWas)
{
    expectProblemReports();
    // The folder must exist for the path sub/../kanta.db to resolve to the source.
    QDir(root.path()).mkdir(QStringLiteral("sub"));
    QFile::link(path, rootPath(QStringLiteral("linkki.db")));
    const QByteArray before = readBytes(path);
    const QString names[] = {path, rootPath(QStringLiteral("sub/../kanta.db")), rootPath(QStringLiteral("linkki.db"))};
    for (const QString& target : names) {
        for (const auto& rebuild : {se_PelastaTietokanta2, se_PelastaTietokanta}) {
            // Cleared for each call, so that the count of one below belongs to this rebuild alone.
            prompts.problems.clear();
            rebuild(path, target);
            EXPECT_EQ(readBytes(path), before) << target.toStdString();
            ASSERT_EQ(prompts.problems.size(), 1) << target.toStdString();
            EXPECT_TRUE(prompts.problems[0].message.contains(QLatin1String("3045"))) << prompts.problems[0].message.toStdString();
        }
    }
}

// Another mount of the folder names the source by a path that no check can tell from another
// file: the rebuild then takes the source's place whole, and nothing of it is lost meanwhile.
TEST_F(Taulut, RebuildOntoItsSourceThroughAnUnrecognisedPathKeepsEveryRow)
{
    QDir(root.path()).mkdir(QStringLiteral("sub"));
    const QString elsewhere = rootPath(QStringLiteral("sub/../kanta.db"));
    // The replaced check answers "different files" for any pair, which puts the rebuild in the
    // position of not recognising its own source.
    os::setSameFileCheck([](const QString&, const QString&) { return false; });
    for (const auto& rebuild : {se_PelastaTietokanta2, se_PelastaTietokanta}) {
        // The second routine works on the file that the first one has just put in place, so a loss
        // in either shows in the row read afterwards.
        rebuild(path, elsewhere);
        EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT Nimi, Luku FROM Nimet")), QStringList{QStringLiteral("vanha|9")});
    }
    // The check is set outside the fixture's members, so it is put back here by hand.
    os::setSameFileCheck({});
    // Nothing but the database remains: a temporary file left by either rebuild would show up in
    // this list. The folder sub is not counted, as only files are listed.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files), QStringList{QStringLiteral("kanta.db")});
}

// A rebuild that fails leaves an older file of the new name as it was.
TEST_F(Taulut, AFailedRebuildLeavesTheOldTarget)
{
    expectProblemReports();
    const QString target = rootPath(QStringLiteral("uusi.db"));
    writeBytes(target, "vanha");
    // The source is overwritten with bytes that form no database, so the rebuild has nothing to
    // read.
    writeBytes(path, QByteArray(4096, 'z'));
    se_PelastaTietokanta(path, target);
    EXPECT_EQ(prompts.problems.size(), 1);
    EXPECT_EQ(readBytes(target), "vanha");
    // The working file with the ending .uusi must be gone after a failure. The target uusi.db does
    // not match this pattern.
    EXPECT_TRUE(QDir(root.path()).entryList({QStringLiteral("*.uusi")}).isEmpty());
}

TEST_F(Taulut, CurrencyFieldAddedOnce)
{
    {
        jet::Database db = jet::Database::open(path);
        db.execute(QStringLiteral("CREATE TABLE OmatTiedot (Nimi TEXT(50))"));
        db.execute(QStringLiteral("INSERT INTO OmatTiedot VALUES ('Oy')"));
    }
    VarmistaRahayksikkoKenttaDb(path);
    // Repeated calls, through either routine, must find the field already there: the table ends
    // with two fields, not four.
    VarmistaRahayksikkoKenttaDb(path);
    VarmistaRakayksikkoKentta(path);
    const QList<jet::FieldDef> fields = jet::Database::open(path).fields(QStringLiteral("OmatTiedot"));
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[1].name, QStringLiteral("Rahayksikkö"));
    EXPECT_EQ(fields[1].size, 255);
    // The row that existed before the field was added has no value in it and reads as an empty
    // string.
    EXPECT_EQ(rows(QStringLiteral("SELECT Rahayksikkö FROM OmatTiedot")), QStringList{QString()});

    // Another spelling of the same field counts.
    jet::Database::open(path).execute(QStringLiteral("DROP TABLE OmatTiedot"));
    // Only the case of the last letter differs, and it lies outside ASCII, so a comparison that
    // folds just a to z would add a second field.
    jet::Database::open(path).execute(QStringLiteral("CREATE TABLE OmatTiedot (RahayksikkÖ TEXT(3))"));
    VarmistaRakayksikkoKentta(path);
    EXPECT_EQ(jet::Database::open(path).fields(QStringLiteral("OmatTiedot")).size(), 1);
}

TEST_F(Taulut, WhetherAQueryGivesRows)
{
    // The source may be a bare table name or a whole SELECT statement.
    EXPECT_TRUE(fe_OnkoTietueita(path, QStringLiteral("Nimet")));
    EXPECT_FALSE(fe_OnkoTietueita(path, QStringLiteral("SELECT * FROM Nimet WHERE Luku > 100")));
    expectProblemReports();
    // A statement that changes data answers false with a report, and the row counted next shows
    // that it was not carried out.
    EXPECT_FALSE(fe_OnkoTietueita(path, QStringLiteral("DELETE * FROM Nimet")));
    EXPECT_EQ(rows(QStringLiteral("SELECT Nimi FROM Nimet")).size(), 1);
    EXPECT_FALSE(fe_OnkoTietueita(rootPath(QStringLiteral("puuttuu.db")), QStringLiteral("Nimet")));
    // The two reports come from the DELETE and the missing file. An empty result is an ordinary
    // answer and gives none.
    EXPECT_EQ(prompts.problems.size(), 2);
}

}  // namespace
