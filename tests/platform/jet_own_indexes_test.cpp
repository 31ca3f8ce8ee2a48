#include "jet_fixture.h"

#include "platform/jet/connection.h"
#include "platform/jet/own_indexes.h"
#include "platform/jet/rowset.h"
#include "platform/jet/transaction.h"

#include <sqlite3.h>

using namespace jet;

namespace {

// The indexes of this file's tables are declared once for the whole test program.
const bool declared =
    keepOwnIndex({"avoimet", "Kirjaukset", {"Tila", "Pvm"}, "(Tila = '1' OR Tila = '2') AND Summa <> 0"})
    && keepOwnIndex({"numero", "Kirjaukset", {"Numero"}, {}}) && keepNumberIndex("tunniste", "Tunnisteet", "Numero");

const char* const createInvoices = "CREATE TABLE Kirjaukset (Tila TEXT (10), Pvm DATETIME, Summa DOUBLE)";

// The layer's own indexes of the file, as SQLite stores them.
QStringList ownIndexes(const QString& file)
{
    return rawRows(file,
                   "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'jet\\_own\\_%' ESCAPE '\\' ORDER BY name",
                   firstColumn);
}

// How SQLite runs the statement the layer makes of a Jet query.
QString planOf(Database& db, const QString& jetSql)
{
    const QString sql = detail::translationOf(*db.connection(), jetSql).translation.statements.first();
    detail::Statement plan = db.connection()->prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    QStringList steps;
    while (plan.step()) steps.append(plan.value(3).toString());
    return steps.join(QLatin1String("; "));
}

void fill(Database& db)
{
    Transaction rows(db);
    for (int i = 0; i < 200; ++i)
        db.execute("INSERT INTO Kirjaukset (Tila, Pvm, Summa, Numero) VALUES (?, ?, ?, ?)",
                   {QString::number(1 + i % 3), QDate(2024, 1, 1).addDays(i % 40), i % 5 * 10.0, QString::number(i)});
    rows.commit();
}

}  // namespace

class JetOwnIndexes : public JetFixture {};

TEST_F(JetOwnIndexes, ComeWithTheirColumnsInTheProgramsOwnFilesOnly)
{
    ASSERT_TRUE(declared);
    const struct {
        const char* file;
        bool finnish;
        QStringList afterTable;  // the number field comes later
        QStringList afterField;
    } cases[] = {{"oma.kvo", true, {"jet_own_avoimet"}, {"jet_own_avoimet", "jet_own_numero"}},
                 {"siirto.mdb", false, {}, {}}};
    for (const auto& c : cases) {
        Database db = Database::create(path(c.file), {c.finnish, false});
        db.execute(createInvoices);
        EXPECT_EQ(ownIndexes(path(c.file)), c.afterTable) << c.file;
        db.execute("ALTER TABLE Kirjaukset ADD COLUMN Numero TEXT (10)");
        EXPECT_EQ(ownIndexes(path(c.file)), c.afterField) << c.file;
        // They are no indexes of the Jet schema.
        EXPECT_FALSE(db.hasIndex("jet_own_numero")) << c.file;
    }
}

TEST_F(JetOwnIndexes, AMissingOneIsMadeAtTheNextOpenThatMayWrite)
{
    {
        Database db = Database::create(path("a.kvo"));
        db.execute(createInvoices);
        db.execute("ALTER TABLE Kirjaukset ADD COLUMN Numero TEXT (10)");
        fill(db);
        db.connection()->run("DROP INDEX jet_own_numero; DROP INDEX jet_own_avoimet");
    }
    Database::open(path("a.kvo"), OpenMode::ReadOnly).close();
    EXPECT_EQ(ownIndexes(path("a.kvo")), QStringList());
    Database db = Database::open(path("a.kvo"));
    EXPECT_EQ(ownIndexes(path("a.kvo")), (QStringList{"jet_own_avoimet", "jet_own_numero"}));
    EXPECT_EQ(db.openRecordset("SELECT Count(*) FROM Kirjaukset WHERE Numero = '7'")->value(0).toInt(), 1);
}

// A file made when an index had other columns gets the declared one at its next open; an index as
// declared is left as it is.
TEST_F(JetOwnIndexes, OneOfAnEarlierDefinitionIsMadeAgainAtTheNextOpen)
{
    {
        Database db = Database::create(path("a.kvo"));
        db.execute(createInvoices);
        db.execute("ALTER TABLE Kirjaukset ADD COLUMN Numero TEXT (10)");
        fill(db);
        db.connection()->run("DROP INDEX jet_own_numero; CREATE INDEX jet_own_numero ON Kirjaukset (Tila)");
    }
    const auto storedRows = [this] {
        return rawRows(path("a.kvo"),
                       "SELECT name || ' ' || rootpage || ' ' || sql FROM sqlite_master "
                       "WHERE name LIKE 'jet\\_own\\_%' ESCAPE '\\' ORDER BY name",
                       firstColumn);
    };
    const QStringList before = storedRows();
    Database::open(path("a.kvo")).close();
    const QStringList after = storedRows();
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_TRUE(after[1].endsWith("(\"Numero\")")) << after[1].toStdString();
    Database::open(path("a.kvo")).close();
    EXPECT_EQ(storedRows(), after);
    Database db = Database::open(path("a.kvo"));
    EXPECT_TRUE(planOf(db, "SELECT Tila FROM Kirjaukset WHERE Numero = '7'").contains("jet_own_numero"));
}

// Another program writing the file at the moment of the open is no reason to wait: the index is
// left for a later open.
TEST_F(JetOwnIndexes, AFileAnotherConnectionIsWritingIsLeftForLater)
{
    {
        Database db = Database::create(path("a.kvo"));
        db.execute(createInvoices);
        db.execute("ALTER TABLE Kirjaukset ADD COLUMN Numero TEXT (10)");
    }
    Database writer = Database::open(path("a.kvo"));
    writer.connection()->run("DROP INDEX jet_own_numero");
    {
        Transaction writing(writer, Transaction::Mode::Immediate);
        writer.execute("INSERT INTO Kirjaukset (Tila) VALUES ('1')");
        Database reader = Database::open(path("a.kvo"));
        EXPECT_EQ(reader.openRecordset("SELECT Count(*) FROM Kirjaukset")->value(0).toInt(), 0);
        writing.commit();
    }
    EXPECT_EQ(ownIndexes(path("a.kvo")), QStringList{"jet_own_avoimet"});
    Database::open(path("a.kvo")).close();
    EXPECT_EQ(ownIndexes(path("a.kvo")), (QStringList{"jet_own_avoimet", "jet_own_numero"}));
}

// An index of part of a table serves only statements whose condition holds its condition as the
// layer translates it; a change in the translation would leave it unused without a word.
TEST_F(JetOwnIndexes, ThePartialIndexServesTheConditionItWasDeclaredWith)
{
    Database db = Database::create(path("a.kvo"));
    db.execute(createInvoices);
    db.execute("ALTER TABLE Kirjaukset ADD COLUMN Numero TEXT (10)");
    fill(db);
    const QString open = "(Tila = '1' OR Tila = '2') AND Summa <> 0";
    const struct {
        QString statement;
        const char* index;
    } cases[] = {
        {"SELECT Count(*) FROM Kirjaukset WHERE " + open, "jet_own_avoimet"},
        {"SELECT * FROM Kirjaukset WHERE " + open + " AND Pvm > #1/10/2024# ORDER BY Pvm", "jet_own_avoimet"},
        {"SELECT * FROM Kirjaukset WHERE Numero = ?", "jet_own_numero"},
    };
    for (const auto& c : cases) {
        const QString plan = planOf(db, c.statement);
        EXPECT_TRUE(plan.contains(QLatin1String(c.index))) << plan.toStdString();
    }
    EXPECT_EQ(db.openRecordset("SELECT Sum(Summa) FROM Kirjaukset WHERE " + open)->value(0).toDouble(), 2680.0);
}

// The largest number of a field is the one a reading of every row gives, whatever the texts hold,
// read from the two halves of its number index; a program without the layer's functions and
// collation writes the table all the same.
TEST_F(JetOwnIndexes, ANumberIndexGivesTheLargestNumberAsValReadsIt)
{
    Database db = Database::create(path("a.kvo"));
    db.execute("CREATE TABLE Tunnisteet (Numero TEXT (30))");
    EXPECT_EQ(ownIndexes(path("a.kvo")), (QStringList{"jet_own_tunniste_numbers", "jet_own_tunniste_others"}));
    EXPECT_EQ(db.largestNumber("Tunnisteet", "Numero"), std::nullopt);
    {
        Transaction rows(db);
        for (int i = 1; i <= 300; ++i) db.execute("INSERT INTO Tunnisteet (Numero) VALUES (?)", {QString::number(i)});
        rows.commit();
    }
    const auto everyRow = [&] { return db.openRecordset("SELECT Max(Val(Numero)) FROM Tunnisteet")->value(0).toDouble(); };
    const struct {
        const char* numero;  // nullptr: Null
        double largest;
    } cases[] = {
        {nullptr, 300},         {"", 300},           {"abc", 300},          {"-5", 300},
        {"00000000000000000299", 300}, {" 3 0 1", 301}, {"302 kpl", 302},   {"&H12F", 303},
        {"1e3", 1000},          {"1234567890123456", 1234567890123456.0}, {"999999999999999", 1234567890123456.0},
    };
    for (const auto& c : cases) {
        db.execute("INSERT INTO Tunnisteet (Numero) VALUES (?)", {c.numero ? QVariant(QString::fromLatin1(c.numero)) : QVariant()});
        EXPECT_EQ(db.largestNumber("Tunnisteet", "Numero"), c.largest) << c.numero;
        EXPECT_EQ(db.largestNumber("Tunnisteet", "Numero"), everyRow()) << c.numero;
    }
    db.execute("DELETE * FROM Tunnisteet WHERE Numero = '1234567890123456'");
    EXPECT_EQ(db.largestNumber("Tunnisteet", "Numero"), 999999999999999.0);
    db.close();

    sqlite3* plain = nullptr;
    ASSERT_EQ(sqlite3_open(path("a.kvo").toUtf8().constData(), &plain), SQLITE_OK);
    for (const char* write : {"INSERT INTO Tunnisteet (Numero) VALUES ('1000000000000000')",
                              "UPDATE Tunnisteet SET Numero = 'x' WHERE rowid = 1",
                              "DELETE FROM Tunnisteet WHERE rowid = 2"})
        EXPECT_EQ(sqlite3_exec(plain, write, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(plain);
    sqlite3_close(plain);
    EXPECT_EQ(rawRows(path("a.kvo"), "PRAGMA integrity_check", firstColumn), QStringList{"ok"});
    EXPECT_EQ(Database::open(path("a.kvo")).largestNumber("Tunnisteet", "Numero"), 1000000000000000.0);
}

// A table made whole from another file's rows gets them too, built from those rows.
TEST_F(JetOwnIndexes, ComeWithATableMadeFromAnotherFile)
{
    {
        Database old = Database::create(path("vanha.kvo"));
        old.execute(createInvoices);
        old.execute("ALTER TABLE Kirjaukset ADD COLUMN Numero TEXT (10)");
        fill(old);
    }
    Database db = Database::create(path("uusi.kvo"));
    const QList<FieldDef> fields{{"Tila", DaoType::Text, 10},
                                 {"Pvm", DaoType::Date, 8},
                                 {"Summa", DaoType::Double, 8},
                                 {"Numero", DaoType::Text, 10},
                                 {"Lisa", DaoType::Text, 5}};
    EXPECT_EQ(db.createTableFrom("Kirjaukset", fields, path("vanha.kvo"), "Kirjaukset"), 200);
    EXPECT_EQ(ownIndexes(path("uusi.kvo")), (QStringList{"jet_own_avoimet", "jet_own_numero"}));
    // The indexes hold every row the table holds, each where its key puts it.
    detail::Statement check = db.connection()->prepare("PRAGMA integrity_check");
    ASSERT_TRUE(check.step());
    EXPECT_EQ(check.value(0).toString(), "ok");
    EXPECT_EQ(db.openRecordset("SELECT Count(*) FROM Kirjaukset WHERE Numero = '7'")->value(0).toInt(), 1);
    EXPECT_EQ(db.openRecordset("SELECT Count(*) FROM Kirjaukset WHERE (Tila = '1' OR Tila = '2') AND Summa <> 0")
                  ->value(0)
                  .toInt(),
              107);
}
