#include "jet_fixture.h"
#include "support/workstations.h"

#include "platform/jet/connection.h"
#include "platform/jet/ownnames.h"
#include "platform/jet/schema.h"
#include "platform/jet/transaction.h"
#include "platform/os/runlock.h"
#include "support/fifo.h"
#include "support/neighbours.h"
#include "support/testenv.h"

#include <sqlite3.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>

using namespace jet;

namespace {

// What SQLite itself stores, read past the layer.
QString rawQuery(const QString& file, const QString& sql)
{
    return rawRows(file, sql, firstColumn).join(QLatin1Char('|'));
}

// Whether another program would find the file's shared lock range taken, as it is while a
// connection holds a logged file open. Asked through a lock of an open file description, which
// meets the process locks SQLite takes; closing the descriptor afterwards lets go of this
// process's locks on the file, so the question is the last one asked of a file.
bool sharedLockSeenByOthers(const QString& file)
{
    const int descriptor = ::open(QFile::encodeName(file).constData(), O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000002;  // SQLite's shared lock bytes, past its pending and reserved bytes
    lock.l_len = 510;
    const bool asked = ::fcntl(descriptor, F_OFD_GETLK, &lock) == 0;
    ::close(descriptor);
    return asked && lock.l_type != F_UNLCK;
}

// A file as another program writes it, past the layer.
void rawExecute(const QString& file, const QString& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace

class JetDatabase : public JetFixture {};

TEST_F(JetDatabase, OpeningAndCreatingFailWithTheEnginesNumbers)
{
    Database::create(path("olemassa.kvo")).close();
    QFile text(path("roskaa.kvo"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray("This is no database file at all, but some text.").repeated(200));
    text.close();
    QFile empty(path("tyhja.kvo"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    ASSERT_EQ(mkfifo(QFile::encodeName(path("putki.kvo")).constData(), 0600), 0);

    const struct {
        const char* what;
        std::function<void()> call;
        int error;
    } cases[] = {
        {"create over a file", [&] { Database::create(path("olemassa.kvo")); }, errDatabaseExists},
        {"create in no folder", [&] { Database::create(path("ei/uusi.kvo")); }, errInvalidPath},
        {"open no file", [&] { Database::open(path("puuttuu.kvo")); }, errFileNotFound},
        {"open no folder", [&] { Database::open(path("ei/puuttuu.kvo")); }, errInvalidPath},
        {"open a text file", [&] { Database::open(path("roskaa.kvo")); }, errUnrecognizedFormat},
        {"open an empty file", [&] { Database::open(path("tyhja.kvo")); }, errUnrecognizedFormat},
        // A pipe in a database's place would keep the open waiting for a writer.
        {"open a pipe", [&] { Database::open(path("putki.kvo")); }, errFileNotFound},
        {"open a pipe to read", [&] { Database::open(path("putki.kvo"), OpenMode::ReadOnly); }, errFileNotFound},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.call), c.error) << c.what;
}

// A file made when missing is made once, however many programs meet it missing; one that a maker
// elsewhere left empty gets its tables from whoever takes the write lock first.
TEST_F(JetDatabase, OpeningOrCreatingMakesAMissingFileOnce)
{
    int made = 0;
    const auto make = [&made](Database& db) {
        ++made;
        db.execute(QStringLiteral("CREATE TABLE Laskuri (Laskuri LONG)"));
    };
    Database::openOrCreate(path("uusi.oma"), {}, make).close();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(Database::openOrCreate(path("uusi.oma"), {}, make).hasTable(QStringLiteral("Laskuri")));
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(Database::openOrCreate(path("uusi.oma"), {}, make).finnishCollation());

    QFile empty(path("tyhja.oma"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_TRUE(Database::openOrCreate(path("tyhja.oma"), {}, make).hasTable(QStringLiteral("Laskuri")));
    EXPECT_EQ(made, 2);

    QFile text(path("roskaa.oma"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("This is no database file at all.");
    text.close();
    EXPECT_EQ(errorOf([&] { Database::openOrCreate(path("roskaa.oma"), {}, make); }), errUnrecognizedFormat);
    EXPECT_EQ(errorOf([&] { Database::openOrCreate(path("ei/uusi.oma"), {}, make); }), errInvalidPath);
    // A link planted under the name that leads nowhere makes no file where it leads.
    ASSERT_TRUE(QFile::link(path("muualla.oma"), path("linkki.oma")));
    EXPECT_EQ(errorOf([&] { Database::openOrCreate(path("linkki.oma"), {}, make); }), errFileNotFound);
    EXPECT_FALSE(QFileInfo::exists(path("muualla.oma")));
    EXPECT_EQ(made, 2);

    // Another program makes the tables of an empty file and is stopped while it holds the write
    // lock: this one meets the file there but empty, waits for the lock and finds the table made.
    QFile emptyShared(path("yhteinen.oma"));
    ASSERT_TRUE(emptyShared.open(QIODevice::WriteOnly));
    emptyShared.close();
    SecondWorkstation other;
    other.start([&] {
        Database::openOrCreate(path("yhteinen.oma"), {}, [&](Database& db) {
            other.meet();
            db.execute(QStringLiteral("CREATE TABLE Toisen (Nro LONG)"));
        });
        return true;
    });
    other.meet();
    Database shared = Database::openOrCreate(path("yhteinen.oma"), {}, make);
    EXPECT_TRUE(other.endedWell());
    EXPECT_EQ(shared.tableNames(), QStringList{QStringLiteral("Toisen")});
    EXPECT_EQ(made, 2);
}

TEST_F(JetDatabase, ExclusiveOpeningShutsOthersOut)
{
    Database::create(path("a.kvo")).close();
    {
        Database exclusive = Database::open(path("a.kvo"), OpenMode::Exclusive);
        EXPECT_EQ(errorOf([&] { Database::open(path("a.kvo")); }), errOpenedExclusively);
    }
    Database shared = Database::open(path("a.kvo"));
    EXPECT_EQ(errorOf([&] { Database::open(path("a.kvo"), OpenMode::Exclusive); }), errFileInUse);
    EXPECT_NO_THROW(Database::open(path("a.kvo"), OpenMode::ReadOnly));
}

TEST_F(JetDatabase, ReadOnlyDatabaseRefusesWrites)
{
    invoices("a.kvo", {"1, 'x', 1, #1/2/2024#, True"}).close();
    Database db = Database::open(path("a.kvo"), OpenMode::ReadOnly);
    EXPECT_EQ(errorOf([&] { db.execute("DELETE * FROM Laskut"); }), errReadOnly);
    auto rs = db.openRecordset("Laskut");
    EXPECT_FALSE(rs->updatable());
    EXPECT_EQ(errorOf([&] { rs->edit(); }), errReadOnly);
}

// Every type reads back as the type and size it was created with, and keeps the affinity
// that makes SQL behave as in the engine: date serials stay REAL, Yes/No is -1.
TEST_F(JetDatabase, FieldTypesRoundTrip)
{
    Database db = Database::create(path("a.kvo"));
    const QList<FieldDef> created = {
        {"Id", DaoType::Long, 4, true, true},
        {"Nimi", DaoType::Text, 30},
        {"Muistio", DaoType::Memo, 0},
        {"Summa", DaoType::Double, 8},
        {"Pieni", DaoType::Single, 4},
        {"Raha", DaoType::Currency, 8},
        {"Pvm", DaoType::Date, 8},
        {"Lkm", DaoType::Integer, 2},
        {"Tavu", DaoType::Byte, 1},
        {"Iso", DaoType::Long, 4},
        {"Kyllä", DaoType::Boolean, 1},
    };
    db.createTable("Kaikki", created);
    const QList<FieldDef> read = db.fields("kaikki");
    ASSERT_EQ(read.size(), created.size());
    for (int i = 0; i < created.size(); ++i) {
        EXPECT_EQ(read[i].name, created[i].name);
        EXPECT_EQ(read[i].type, created[i].type) << created[i].name.toStdString();
        EXPECT_EQ(read[i].size, created[i].size) << created[i].name.toStdString();
        EXPECT_EQ(read[i].counter, created[i].counter) << created[i].name.toStdString();
    }
    EXPECT_EQ(fieldAttributes(read[0]), 49);

    db.execute("INSERT INTO Kaikki (Pvm, Kyllä, Raha) VALUES (#1/2/2024#, True, 10)");
    db.close();
    EXPECT_EQ(
        rawQuery(path("a.kvo"), "SELECT typeof(Pvm) || ' ' || Kyllä || ' ' || typeof(Raha) || ' ' || Id FROM Kaikki"),
        "real -1 real 1");
}

TEST_F(JetDatabase, TextLongerThanItsFieldIsRefused)
{
    Database db = invoices("a.kvo", {});
    EXPECT_EQ(errorOf([&] { db.execute("INSERT INTO Laskut (Nimi) VALUES ('123456789012345678901')"); }),
              errFieldTooSmall);
    EXPECT_EQ(db.execute("INSERT INTO Laskut (Nimi) VALUES ('12345678901234567890')"), 1);
    auto rs = db.openRecordset("Laskut");
    rs->addNew();
    EXPECT_EQ(errorOf([&] { rs->setValue("Nimi", QString(21, 'x')); }), errFieldTooSmall);
}

TEST_F(JetDatabase, ExecuteCountsRecordsAndNamesWhatIsMissing)
{
    Database db = invoices("a.kvo", {"1, 'a', 5, Null, 0", "2, 'b', 7, Null, 0", "3, 'c', 9, Null, 0"});
    EXPECT_EQ(db.execute("UPDATE Laskut SET Summa = Summa + 1 WHERE Nro >= 2"), 2);
    EXPECT_EQ(db.execute("SELECT Nro, Nimi INTO Kopio FROM Laskut WHERE Nro < 3"), 2);
    EXPECT_EQ(db.execute("DELETE * FROM Laskut"), 3);
    EXPECT_EQ(errorOf([&] { db.execute("SELECT * FROM Laskut"); }), errCannotExecuteSelect);
    try {
        db.execute("DELETE * FROM Puuttuva");
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), errNoSuchTable);
        EXPECT_TRUE(e.description().contains("'Puuttuva'")) << e.description().toStdString();
    }
}

// A statement the translation runs in several steps (SELECT INTO creates, then fills)
// leaves nothing behind when a step fails.
TEST_F(JetDatabase, FailedStatementLeavesNoPartialWork)
{
    Database db = invoices("a.kvo", {"1, 'a', 5, Null, 0"});
    db.execute("CREATE TABLE Lyhyt (Nimi TEXT (1))");
    EXPECT_EQ(errorOf([&] { db.execute("INSERT INTO Lyhyt (Nimi) SELECT 'x' & Nimi FROM Laskut"); }), errFieldTooSmall);
    EXPECT_EQ(db.openRecordset("Lyhyt")->recordCount(), 0);
}

TEST_F(JetDatabase, TablesAreFoundWithoutRegardToCase)
{
    Database db = Database::create(path("a.kvo"));
    db.execute("CREATE TABLE [Tiliöintirivit] (Nro COUNTER, Selite TEXT (50))");
    db.execute("CREATE TABLE Ostolaskut (Tila TEXT (255))");
    EXPECT_EQ(db.tableNames(), QStringList({"Ostolaskut", "Tiliöintirivit"}));
    EXPECT_TRUE(db.tableNames(true).contains("sqlite_sequence"));
    EXPECT_EQ(db.findTable("TILIÖINTIRIVIT")->name, QString("Tiliöintirivit"));
    EXPECT_TRUE(db.hasTable("TILIÖINTIRIVIT"));
    EXPECT_FALSE(db.hasTable("Tiliointirivit"));
    EXPECT_EQ(db.execute("INSERT INTO [TILIÖINTIRIVIT] (Selite) VALUES ('a')"), 1);
    EXPECT_EQ(errorOf([&] { db.fields("Puuttuva"); }), errNoSuchTable);
}

TEST_F(JetDatabase, AppendedFieldComesLast)
{
    Database db = invoices("a.kvo", {"1, 'a', 5, Null, 0"});
    db.appendField("laskut", {"Selite2", DaoType::Text, 255});
    const QList<FieldDef> fields = db.fields("Laskut");
    ASSERT_EQ(fields.size(), 6);
    EXPECT_EQ(fields.last().name, "Selite2");
    EXPECT_EQ(fields.last().size, 255);
    EXPECT_FALSE(db.openRecordset("Laskut")->value("Selite2").isValid());
}

// Files that other programs read carry nothing of ours in their schema.
TEST_F(JetDatabase, PlainDatabaseHasNoFinnishCollation)
{
    const struct {
        const char* file;
        bool finnish;
    } cases[] = {{"oma.kvo", true}, {"siirto.mdb", false}};
    for (const auto& c : cases) {
        {
            Database::create(path(c.file), {c.finnish, false}).close();
            Database db = Database::open(path(c.file));
            EXPECT_EQ(db.finnishCollation(), c.finnish);
            db.execute("CREATE TABLE t (Nimi TEXT (10))");
            db.execute("INSERT INTO t VALUES ('ä')");
            db.execute("INSERT INTO t VALUES ('Z')");
        }
        EXPECT_EQ(rawQuery(path(c.file), "SELECT sql FROM sqlite_master").contains("FINNISH"), c.finnish) << c.file;
        // Comparisons in the layer's statements follow the Finnish order either way.
        Database db = Database::open(path(c.file));
        auto rs = db.openRecordset("SELECT Nimi FROM t ORDER BY Nimi");
        EXPECT_EQ(rs->value(0).toString(), "Z") << c.file;
    }
}

TEST_F(JetDatabase, RecordsetsOutliveTheDatabaseObjectButNotItsClose)
{
    std::shared_ptr<Recordset> kept;
    {
        Database db = invoices("a.kvo", {"1, 'a', 5, Null, 0"});
        kept = db.openRecordset("Laskut");
    }
    EXPECT_EQ(kept->value("Nimi").toString(), "a");

    Database db = Database::open(path("a.kvo"));
    auto rs = db.openRecordset("Laskut");
    db.close();
    EXPECT_EQ(errorOf([&] { rs->value(0); }), errObjectClosed);
    EXPECT_EQ(errorOf([&] { db.execute("DELETE * FROM Laskut"); }), errObjectClosed);
}

TEST_F(JetDatabase, TransactionRollsBackUnlessCommitted)
{
    Database db = invoices("a.kvo", {"1, 'a', 5, Null, 0"});
    {
        Transaction outer(db, Transaction::Mode::Immediate);
        db.execute("INSERT INTO Laskut (Nro) VALUES (2)");
        {
            Transaction inner(db);
            db.execute("INSERT INTO Laskut (Nro) VALUES (3)");
        }
        outer.commit();
    }
    {
        Transaction abandoned(db);
        db.execute("DELETE * FROM Laskut");
    }
    auto rs = db.openRecordset("SELECT Nro FROM Laskut ORDER BY Nro");
    rs->moveLast();
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->value(0).toInt(), 2);
}

// Two connections of this program: a write transaction taken at once keeps the other from
// reading a value it is about to change under it.
TEST_F(JetDatabase, ImmediateTransactionKeepsOtherWritersOut)
{
    invoices("a.kvo", {"1, 'a', 5, Null, 0"}).close();
    Database first = Database::open(path("a.kvo"));
    Database second = Database::open(path("a.kvo"));
    Transaction taking(first, Transaction::Mode::Immediate);
    sqlite3_busy_timeout(second.connection()->db(), 0);
    EXPECT_EQ(errorOf([&] { Transaction(second, Transaction::Mode::Immediate); }), errCouldNotLock);
}

TEST_F(JetDatabase, RowsComeBackFromAnotherFileByFieldName)
{
    {
        Database old = Database::create(path("vanha.var"));
        old.execute("CREATE TABLE Rivit (Tunniste TEXT (255), Selite TEXT (255))");
        old.execute("INSERT INTO Rivit VALUES ('1', 'eka')");
        old.execute("INSERT INTO Rivit VALUES ('2', 'toka')");
    }
    Database db = Database::create(path("uusi.kvo"));
    db.execute("CREATE TABLE Rivit (Selite TEXT (255), Tunniste TEXT (255), Selite2 TEXT (255))");
    {
        // Within one transaction the same file may be named again.
        Transaction both(db);
        const QString copy = QStringLiteral("INSERT INTO Rivit SELECT * FROM Rivit IN '%1'").arg(path("vanha.var"));
        EXPECT_EQ(db.execute(copy), 2);
        EXPECT_EQ(db.execute(copy), 2);
        both.commit();
    }
    auto rs = db.openRecordset("Rivit");
    EXPECT_EQ(rs->recordCount(), 4);
    EXPECT_EQ(rs->value("Tunniste").toString(), "1");
    EXPECT_EQ(rs->value("Selite").toString(), "eka");
    EXPECT_FALSE(rs->value("Selite2").isValid());
    EXPECT_EQ(errorOf([&] {
                  db.execute(QStringLiteral("INSERT INTO Rivit SELECT * FROM Rivit IN '%1'").arg(path("ei.var")));
              }),
              errFileNotFound);
    EXPECT_FALSE(QFileInfo::exists(path("ei.var")));
}

// Statements name other files one after another, also within one transaction, where a file read
// stays attached until the end: each reads its own file's table, wherever that lies in the file.
TEST_F(JetDatabase, StatementsReadEachFileTheyName)
{
    const auto handOver = [&](const QString& name, const QStringList& tables, int rows) {
        Database file = Database::create(path(name));
        for (const QString& table : tables) file.execute(QStringLiteral("CREATE TABLE %1 (Nro LONG)").arg(table));
        for (int i = 1; i <= rows; ++i) file.execute("INSERT INTO Rivit VALUES (?)", {i});
        file.execute("INSERT INTO Muu VALUES (99)");
    };
    handOver("a.var", {"Muu", "Rivit"}, 2);
    handOver("b.var", {"Rivit", "Muu"}, 3);
    Database db = Database::create(path("uusi.kvo"));
    db.execute("CREATE TABLE Kopio (Nro LONG)");
    const QString copy = "INSERT INTO Kopio SELECT Nro FROM Rivit IN '%1'";
    const struct {
        QString file;
        QStringList rows;
    } runs[] = {{"a.var", {"1", "2"}}, {"b.var", {"1", "2", "3"}}, {"a.var", {"1", "2"}}};
    for (const bool inOneTransaction : {false, true}) {
        std::optional<Transaction> all;
        if (inOneTransaction) all.emplace(db);
        for (const auto& run : runs) {
            db.execute("DELETE * FROM Kopio");
            db.execute(copy.arg(path(run.file)));
            EXPECT_EQ(column(*db.openRecordset("Kopio"), "Nro"), run.rows) << run.file.toStdString();
            EXPECT_EQ(db.openRecordset("SELECT Nro FROM Rivit IN '" + path(run.file) + "'")->recordCount(),
                      run.rows.size());
        }
        if (all) all->commit();
    }
}

// Only the layer's own declaration, with no field longer than the target's, spares measuring texts.
TEST_F(JetDatabase, TextsAreKnownToFitOnlyFromTheLayersOwnNarrowerDeclarations)
{
    Database db = Database::create(path("lahde.var"));
    db.execute("CREATE TABLE Kapea (Nimi TEXT (10), Nro LONG)");
    db.execute("CREATE TABLE Jatkettu (Nimi TEXT (10))");
    db.appendField("Jatkettu", {"Lisa", DaoType::Text, 10});
    db.execute("CREATE TABLE Levea (Nimi TEXT (30))");
    db.execute("CREATE TABLE Muistio (Nimi MEMO)");
    db.execute("CREATE TABLE Numero (Nimi LONG)");
    db.close();
    rawExecute(path("lahde.var"), "CREATE TABLE Vieras (Nimi TEXT(10))");
    db = Database::open(path("lahde.var"));
    const QList<FieldDef> fields{{"Nimi", DaoType::Text, 20}, {"Nro", DaoType::Long, 4}, {"Lisa", DaoType::Text, 10}};
    const struct {
        const char* table;
        bool fits;
    } cases[] = {{"Kapea", true},    {"Jatkettu", true}, {"Levea", false},
                 {"Muistio", false}, {"Numero", false},  {"Vieras", false}};
    for (const auto& c : cases)
        EXPECT_EQ(detail::textsFitFields(*db.connection(), "main", c.table, fields), c.fits) << c.table;
}

// A table made from another file's table takes its rows by field name; a text the source does not
// prove to fit is measured, and a refused copy leaves no table. Afterwards the table measures
// what is written into it again.
TEST_F(JetDatabase, TableMadeFromAnotherFileRefusesTextsTooLongForIt)
{
    const QString layerFile = path("kerros.var");
    {
        Database source = Database::create(layerFile);
        source.execute("CREATE TABLE Kapea (Nimi TEXT (20), Nro LONG)");
        source.execute("CREATE TABLE Levea (Nimi TEXT (30))");
        source.execute("CREATE TABLE Muistio (Nimi MEMO)");
        source.execute("INSERT INTO Kapea VALUES (?, 7)", {QString(20, u'ä')});
        source.execute("INSERT INTO Levea VALUES (?)", {QString(21, u'x')});
        source.execute("INSERT INTO Muistio VALUES (?)", {QString(21, u'x')});
    }
    const QString plainFile = path("muu.db");
    rawExecute(plainFile,
               "CREATE TABLE Vieras (Nimi TEXT(20)); INSERT INTO Vieras VALUES ('" + QString(21, u'x') + "')");
    const QList<FieldDef> fields{{"Nimi", DaoType::Text, 20}, {"Nro", DaoType::Long, 4}, {"Lisa", DaoType::Text, 5}};
    const struct {
        QString file;
        const char* table;
        int error;
    } cases[] = {{layerFile, "Levea", errFieldTooSmall},
                 {layerFile, "Muistio", errFieldTooSmall},
                 {plainFile, "Vieras", errFieldTooSmall},
                 {layerFile, "Kapea", 0}};
    Database db = Database::create(path("uusi.var"));
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { db.createTableFrom("Uusi", fields, c.file, c.table); }), c.error) << c.table;
        EXPECT_EQ(db.hasTable("Uusi"), c.error == 0) << c.table;
    }
    auto rs = db.openRecordset("Uusi");
    EXPECT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->value("Nimi").toString(), QString(20, u'ä'));
    EXPECT_EQ(rs->value("Nro").toInt(), 7);
    EXPECT_FALSE(rs->value("Lisa").isValid());
    EXPECT_EQ(errorOf([&] { db.execute("INSERT INTO Uusi (Nimi) VALUES (?)", {QString(21, u'x')}); }),
              errFieldTooSmall);
}

// A source declared as the layer declares the leading fields gives its rows as they stand, in
// table order; the table is then declared as the layer declares all the fields, and holds later
// writes to every field's size.
TEST_F(JetDatabase, TableMadeFromTheLeadingFieldsOfAnotherFileIsDeclaredWithAll)
{
    const QList<FieldDef> leading{{"Nimi", DaoType::Text, 20}, {"Nro", DaoType::Long, 4}};
    {
        Database source = Database::create(path("vanha.var"));
        source.createTable("Myyjat", leading);
        for (int i = 1; i <= 5; ++i) source.execute("INSERT INTO Myyjat VALUES (?, ?)", {QStringLiteral("ä%1").arg(i), i});
        source.execute("DELETE * FROM Myyjat WHERE Nro = 2");
    }
    const QList<FieldDef> fields = leading + QList<FieldDef>{{"Lisa", DaoType::Text, 5}, {"Muistio", DaoType::Memo, 0}};
    Database db = Database::create(path("uusi.var"));
    EXPECT_EQ(db.createTableFrom("Uusi", fields, path("vanha.var"), "Myyjat"), 4);
    EXPECT_EQ(rawRows(path("uusi.var"), "SELECT sql FROM sqlite_master WHERE name = 'Uusi'", firstColumn),
              QStringList{createTableSql("Uusi", fields, true)});
    EXPECT_EQ(rawRows(path("uusi.var"), "PRAGMA integrity_check", firstColumn), QStringList{"ok"});
    EXPECT_EQ(db.fields("Uusi").size(), 4);
    auto rs = db.openRecordset("Uusi");
    EXPECT_EQ(column(*rs, "Nimi"), (QStringList{"ä1", "ä3", "ä4", "ä5"}));
    rs->moveFirst();
    EXPECT_FALSE(rs->value("Lisa").isValid());
    EXPECT_FALSE(rs->value("Muistio").isValid());
    EXPECT_EQ(errorOf([&] { db.execute("UPDATE Uusi SET Lisa = ? WHERE Nro = 3", {QString(6, u'x')}); }),
              errFieldTooSmall);
    db.execute("UPDATE Uusi SET Lisa = ?, Muistio = ? WHERE Nro = 3", {QString(5, u'x'), QString(300, u'y')});
    EXPECT_EQ(db.openRecordset("SELECT Lisa FROM Uusi WHERE Nro = 3")->value(0).toString(), QString(5, u'x'));
}

// Fields that name one field twice are refused as createTable refuses them, also where the source
// holds the leading fields, and the file is left readable without the table.
TEST_F(JetDatabase, TableMadeFromAnotherFileRefusesAFieldNamedTwice)
{
    const QList<FieldDef> leading{{"Nimi", DaoType::Text, 20}, {"Nro", DaoType::Long, 4}};
    {
        Database source = Database::create(path("vanha.var"));
        source.createTable("Myyjat", leading);
        source.execute("INSERT INTO Myyjat VALUES ('a', 1)");
    }
    Database db = Database::create(path("uusi.var"));
    const QList<FieldDef> fields = leading + QList<FieldDef>{{"NIMI", DaoType::Text, 5}};
    EXPECT_EQ(errorOf([&] { db.createTableFrom("Uusi", fields, path("vanha.var"), "Myyjat"); }), errFieldDefinedTwice);
    EXPECT_EQ(Database::open(path("uusi.var")).tableNames(), QStringList());
}

// Whether a file is a database is told without opening a pipe under its name: one that would feed
// the first bytes of a database is none.
TEST_F(JetDatabase, APipeIsNoDatabaseFile)
{
    const Fifo pipe(path("putki.kvo"), QByteArray("SQLite format 3", 16));
    EXPECT_FALSE(isDatabaseFile(path("putki.kvo")));
}

TEST_F(JetDatabase, FileHeldByThisProcessIsNeitherRemovedNorReplaced)
{
    const os::NameForm ledger = os::NameForm().text("a.kvo");
    invoices("a.kvo", {"1, 'vanha', 5, Null, 0"}).close();
    invoices("b.tmp", {"1, 'uusi', 5, Null, 0"}).close();
    {
        Database held = Database::open(path("a.kvo"));
        EXPECT_EQ(errorOf([&] { removeOwnDatabaseFile(dir.path(), ledger, "a.kvo"); }), 70);
        EXPECT_EQ(errorOf([&] { removeChosenDatabaseFile(path("a.kvo")); }), 70);
        EXPECT_EQ(errorOf([&] { replaceDatabaseFile(path("a.kvo"), path("b.tmp"), true); }), 70);
    }
    const QString backup = replaceDatabaseFile(path("a.kvo"), path("b.tmp"), true);
    EXPECT_EQ(backup, path("a.kvo.1.bak"));
    EXPECT_FALSE(QFileInfo::exists(path("b.tmp")));
    EXPECT_EQ(Database::open(path("a.kvo")).openRecordset("Laskut")->value("Nimi").toString(), "uusi");
    EXPECT_EQ(Database::open(backup).openRecordset("Laskut")->value("Nimi").toString(), "vanha");

    invoices("c.tmp", {}).close();
    EXPECT_EQ(replaceDatabaseFile(path("a.kvo"), path("c.tmp"), true), path("a.kvo.2.bak"));
    writeBytes(path("a.kvo-journal"), "");
    removeOwnDatabaseFile(dir.path(), ledger, "a.kvo");
    EXPECT_FALSE(QFileInfo::exists(path("a.kvo")));
    EXPECT_FALSE(QFileInfo::exists(path("a.kvo-journal")));
    EXPECT_NO_THROW(removeOwnDatabaseFile(dir.path(), ledger, "a.kvo"));
    EXPECT_NO_THROW(removeChosenDatabaseFile(path("a.kvo")));
}

// A database made when missing takes its place whole or not at all: a file that another program
// put there first stays, and serves this one too. What builds that a kill ended left beside the
// place goes with the next build; the work folder of one still running stays.
TEST_F(JetDatabase, ADatabaseMadeWhenMissingTakesItsPlaceWholeOrNotAtAll)
{
    const auto build = [](Database& db) { db.execute("CREATE TABLE Leimat (Nro LONG)"); };
    EXPECT_TRUE(Database::createWhole(path("a.oma"), {}, build));
    EXPECT_TRUE(Database::open(path("a.oma")).hasTable("Leimat"));
    EXPECT_EQ(errorOf([&] { Database::createWhole(path("a.oma"), {}, build); }), errDatabaseExists);

    Database::whenMissing() = [&](const QString& place) {
        invoices(QFileInfo(place).fileName(), {"1, 'toisen', 5, Null, 0"}).close();
    };
    EXPECT_FALSE(Database::createWhole(path("b.oma"), {}, build));
    EXPECT_EQ(Database::openOrCreate(path("c.oma"), {}, build).openRecordset("Laskut")->value("Nimi").toString(),
              "toisen");
    Database::whenMissing() = {};
    EXPECT_FALSE(Database::open(path("b.oma")).hasTable("Leimat"));
    EXPECT_NE(errorOf([&] { Database::openOrCreate(path("d.oma"), {}, [](Database& db) { db.execute("x"); }); }), 0);

    ASSERT_TRUE(QDir(dir.path()).mkpath(".e.oma.uusi-Ab12Cd"));
    const os::WorkFolder running(dir.path(), os::NameForm().text(".e.oma.uusi-").random(6));
    EXPECT_TRUE(Database::openOrCreate(path("e.oma"), {}, build).hasTable("Leimat"));
    // An empty folder of the form without the program's mark is a user's.
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList expected{".e.oma.uusi-Ab12Cd", QFileInfo(running.path()).fileName(), "a.oma", "b.oma", "c.oma", "e.oma"};
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
}

// The folder of a database is the user's too: beside a database made when missing, folders and
// other entries named like a build's work folder stay with what they hold, also one of the exact
// form with a lock file that lacks the mark a build writes in it. The work folder a killed build
// left goes.
TEST_F(JetDatabase, MakingAMissingDatabaseTakesOnlyTheWorkFoldersOfKilledBuilds)
{
    using Kind = Neighbour::Kind;
    const Neighbours kept(dir.path(), {{".Yhtio.kvo.Uusi-kuvat", Kind::Folder},
                                       {".yhtio.KVO.uusi-2024", Kind::Folder},
                                       {".yhtio.kvo.uusi-kuvat", Kind::Folder},
                                       {".yhtio.kvo.UUSI-Ab12Cd", Kind::Folder},
                                       {".yhtio.kvo.uusi-Ab_12C", Kind::Folder},
                                       {".yhtio.kvo.uusi-Ab12Cd", Kind::Folder},
                                       {".yhtio.kvo.uusi-Xy34Zw", Kind::Link},
                                       {".yhtio.kvo.uusi-Pq56Rs", Kind::Pipe},
                                       {".yhtio.kvo.uusi-Ef78Gh"}});
    ASSERT_TRUE(QDir(dir.path()).mkpath(".yhtio.kvo.uusi-Lukko1"));
    for (const char* left : {".yhtio.kvo.uusi-Lukko1/.kaytossa", ".yhtio.kvo.uusi-Lukko1/yhtio.kvo"})
        writeBytes(path(left), "kesken");
    QString killedBuild;
    ASSERT_TRUE(killedInChild([&] {
        const std::unique_ptr<os::WorkFolder> work = workFolderBeside(path("yhtio.kvo"));
        writeBytes(QDir(work->path()).filePath("yhtio.kvo"), "kesken");
        writeBytes(path("tapettu"), QFile::encodeName(work->path()));
        std::raise(SIGKILL);
    }));
    killedBuild = QString::fromUtf8(readBytes(path("tapettu")));
    QFile::remove(path("tapettu"));
    ASSERT_TRUE(QFileInfo(killedBuild).isDir());

    EXPECT_TRUE(Database::openOrCreate(path("yhtio.kvo"), {}, [](Database&) {}).isOpen());

    EXPECT_EQ(kept.changed(), QStringList());
    EXPECT_EQ(readBytes(path(".yhtio.kvo.uusi-Lukko1/yhtio.kvo")), "kesken");
    EXPECT_FALSE(QFileInfo::exists(killedBuild));
}

// A process's locks on a file go with any of its descriptors of the file that it closes: a second
// connection to a file this process holds must not open and close the file beside SQLite, or the
// first one's lock is gone and another program may write or remove its log under it.
TEST_F(JetDatabase, ASecondConnectionToAHeldFileKeepsTheLockOthersSee)
{
    CreateOptions logged;
    logged.writeAheadLog = true;
    for (const char* name : {"yksi.oma", "kaksi.oma"}) Database::create(path(name), logged).close();
    {
        const Database alone = Database::open(path("yksi.oma"), OpenMode::Shared, true);
        EXPECT_TRUE(sharedLockSeenByOthers(path("yksi.oma")));
    }
    const Database first = Database::open(path("kaksi.oma"), OpenMode::Shared, true);
    const Database second = Database::open(path("kaksi.oma"), OpenMode::Shared, true);
    EXPECT_TRUE(sharedLockSeenByOthers(path("kaksi.oma")));
}

// A name, a text or a path holding "%n" is data, never a placeholder of the statement or name
// being built around it.
TEST_F(JetDatabase, PercentSignsInNamesTextsAndPathsStayAsWritten)
{
    Database db = Database::create(path("p.db"));
    db.execute("CREATE TABLE [Ale%1] ([Osuus%1] TEXT (10), Nimi TEXT (10))");
    db.execute("INSERT INTO [Ale%1] VALUES ('a', 'x%5')");
    auto rs = db.openRecordset("Ale%1", RecordsetType::Dynaset);
    rs->edit();
    rs->setValue("Osuus%1", "b");
    rs->update();
    auto top = db.openRecordset("SELECT TOP 1 [Osuus%1] FROM [Ale%1] WHERE Nimi = 'x%5' ORDER BY Nimi",
                                RecordsetType::Dynaset);
    ASSERT_EQ(top->recordCount(), 1);
    EXPECT_EQ(top->value(0).toString(), "b");
    EXPECT_EQ(errorOf([&] { db.execute("INSERT INTO [Ale%1] VALUES ('liian pitkä teksti', 'c')"); }), errFieldTooSmall);
    db.close();

    invoices("k%2.tmp", {}).close();
    invoices("k%2.kvo", {}).close();
    EXPECT_EQ(replaceDatabaseFile(path("k%2.kvo"), path("k%2.tmp"), true), path("k%2.kvo.1.bak"));
}

TEST(JetTypes, JetDdlNamesAndOtherProgramsDeclaredTypes)
{
    const struct {
        const char* jet;
        std::optional<DaoType> type;
        int size;
    } ddl[] = {
        {"TEXT (50)", DaoType::Text, 50}, {"VARCHAR", DaoType::Text, 255}, {"TEXT (256)", std::nullopt, 0},
        {"TEXT (0)", std::nullopt, 0},    {"MEMO", DaoType::Memo, 0},      {"LONGTEXT", DaoType::Memo, 0},
        {"SHORT", DaoType::Integer, 2},   {"INTEGER", DaoType::Long, 4},   {"BYTE", DaoType::Byte, 1},
        {"REAL", DaoType::Single, 4},     {"FLOAT", DaoType::Double, 8},   {"CURRENCY", DaoType::Currency, 8},
        {"BIT", DaoType::Boolean, 1},     {"DATETIME", DaoType::Date, 8},  {"DOUBLE (5)", std::nullopt, 0},
        {"BLOB", std::nullopt, 0},
    };
    for (const auto& c : ddl) {
        const std::optional<FieldDef> field = fieldFromJetType("x", c.jet);
        ASSERT_EQ(field.has_value(), c.type.has_value()) << c.jet;
        if (field) {
            EXPECT_EQ(field->type, *c.type) << c.jet;
            EXPECT_EQ(field->size, c.size) << c.jet;
        }
    }
    EXPECT_TRUE(fieldFromJetType("x", "COUNTER")->counter);
    EXPECT_EQ(fieldFromJetType("x", "TEXT", 20)->size, 20);

    const struct {
        const char* declared;
        std::optional<DaoType> type;
        int size;
    } foreign[] = {
        {"VARCHAR(30)", DaoType::Text, 30},
        {"TEXT", DaoType::Memo, 0},
        {"INT", DaoType::Long, 4},
        {"NVARCHAR2", DaoType::Memo, 0},
        {"REAL", DaoType::Double, 8},
        {"TIMESTAMP", DaoType::Date, 8},
        {"", std::nullopt, 0},
        {"GEOMETRY", std::nullopt, 0},
    };
    for (const auto& c : foreign) {
        const std::optional<FieldDef> field = fieldFromDeclaredType("x", c.declared);
        ASSERT_EQ(field.has_value(), c.type.has_value()) << c.declared;
        if (field) {
            EXPECT_EQ(field->type, *c.type) << c.declared;
            EXPECT_EQ(field->size, c.size) << c.declared;
        }
    }
}

// A failing function keeps the run-time number the routines test, whichever path ran it.
TEST_F(JetDatabase, FailingFunctionsKeepTheirRunTimeNumbers)
{
    Database db = invoices("f.db", {"1, 'a', 10, #2024-01-02#, True"});
    const struct {
        const char* expression;
        int number;
    } cases[] = {
        {"1 / Nro * 0 / 0", 11}, {"CStr(Null)", 94},     {"Mid(Nimi, 0)", 5},
        {"CLng(3000000000)", 6}, {"Nimi Like '[a'", 93}, {"CDate('xyz')", 3464},
    };
    for (const auto& c : cases) {
        const QString expression = QString::fromUtf8(c.expression);
        EXPECT_EQ(errorOf([&] { db.openRecordset("SELECT " + expression + " FROM Laskut", RecordsetType::Snapshot); }),
                  c.number)
            << c.expression;
        auto rs = db.openRecordset("Laskut");
        EXPECT_EQ(errorOf([&] { rs->findFirst(expression + " = 1"); }), c.number) << c.expression;
    }
}

// Names go into Jet statements in brackets, spelled as stored, and only when the schema has them.
TEST_F(JetDatabase, NamesAreQuotedAsTheSchemaSpellsThem)
{
    Database db = Database::create(path("n.db"));
    db.execute("CREATE TABLE Tiliöintirivit ([Myyjän nimi] TEXT (50), Summa DOUBLE)");
    EXPECT_EQ(quoteIdentifier("Myyjän nimi"), "[Myyjän nimi]");
    EXPECT_EQ(errorOf([] { quoteIdentifier("a]; DROP TABLE x"); }), errSyntaxInExpression);
    EXPECT_EQ(db.quotedTable("TILIÖINTIRIVIT"), "[Tiliöintirivit]");
    EXPECT_EQ(db.quotedField("tiliöintirivit", "MYYJÄN NIMI"), "[Myyjän nimi]");
    EXPECT_EQ(errorOf([&] { db.quotedTable("Puuttuu"); }), errNoSuchTable);
    EXPECT_EQ(errorOf([&] { db.quotedField("Tiliöintirivit", "Puuttuu"); }), errItemNotFound);

    // The database answers the translator with the stored spelling, which SQLite needs for ö.
    EXPECT_EQ(translate("DELETE * FROM [TILIÖINTIRIVIT]", db).table, "Tiliöintirivit");
    EXPECT_EQ(db.findTable("TILIÖINTIRIVIT")->fields.size(), 2);
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES ('x')")
                   .arg(db.quotedTable("TILIÖINTIRIVIT"), db.quotedField("TILIÖINTIRIVIT", "myyjän nimi")));
    EXPECT_EQ(db.openRecordset("SELECT Count(*) FROM Tiliöintirivit")->value(0).toInt(), 1);
}

// Values reach statements as bound parameters: quotes and SQL in them are only text.
TEST_F(JetDatabase, ParametersAreBoundNeverSpliced)
{
    Database db = invoices(
        "p.db",
        {"1, 'a', 10, #2024-01-02#, True", "2, 'b', 10, #2024-03-01#, False", "3, 'c', 5, #2024-02-01#, False"});
    const QString hostile = QStringLiteral("O'B'); DELETE --");
    EXPECT_EQ(db.execute("UPDATE Laskut SET Nimi = ? WHERE Nro = ? OR Pvm = ?", {hostile, 1, QDate(2024, 2, 1)}), 2);
    EXPECT_EQ(db.openRecordset("SELECT Count(*) FROM Laskut")->value(0).toInt(), 3);

    // The keyed path (an updatable dynaset), a snapshot and a requery all bind the values.
    auto keyed = db.openRecordset("SELECT Nro FROM Laskut WHERE Nimi = ? AND Summa > ? ORDER BY Nro",
                                  RecordsetType::Dynaset, {hostile.toUpper(), 7});
    EXPECT_TRUE(keyed->updatable());
    EXPECT_EQ(keyed->recordCount(), 1);
    EXPECT_EQ(keyed->value(0).toInt(), 1);
    auto grouped = db.openRecordset("SELECT Count(*) FROM Laskut WHERE Nimi Like ? & '*' GROUP BY Maksettu",
                                    RecordsetType::Snapshot, {"o'b"});
    EXPECT_EQ(grouped->value(0).toInt(), 1);
    keyed->requery();
    EXPECT_EQ(keyed->recordCount(), 1);

    EXPECT_EQ(errorOf([&] { db.execute("DELETE * FROM Laskut WHERE Nro = ? OR Nro = ?", {1}); }), errTooFewParameters);
    EXPECT_EQ(errorOf([&] { db.openRecordset("SELECT * FROM Laskut WHERE Nro = ?"); }), errTooFewParameters);
}

TEST_F(JetDatabase, BoundTextKeepsAZeroCharacterAndWhatFollowsIt)
{
    Database db = invoices("z.db", {"1, 'a', 10, #2024-01-02#, True"});
    db.execute("UPDATE Laskut SET Nimi = ? WHERE Nro = 1", {QStringLiteral("a") + QChar(0) + QStringLiteral("b")});
    db.close();
    EXPECT_EQ(rawQuery(path("z.db"), "SELECT hex(Nimi) FROM Laskut"), "610062");
}

// A dynaset with TOP keeps the rows tied with the last one; expression dates stay dates.
TEST_F(JetDatabase, TopKeepsTiesAndExpressionDatesStayDates)
{
    Database db = invoices(
        "t.db",
        {"1, 'a', 10, #2024-01-02#, True", "2, 'b', 10, #2024-03-01#, False", "3, 'c', 5, #2024-02-01#, False"});
    EXPECT_EQ(db.openRecordset("SELECT TOP 1 * FROM Laskut ORDER BY Summa DESC", RecordsetType::Dynaset)->recordCount(),
              2);
    // No row to guess from: the types come from the statement.
    auto dates = db.openRecordset("SELECT Max(Pvm) AS Viimeisin, CDate('1.2.2024') AS Pvm2 FROM Laskut WHERE Nro = 9");
    EXPECT_EQ(dates->field(0).type, DaoType::Date);
    EXPECT_EQ(dates->field(1).type, DaoType::Date);
}

namespace {

QStringList traced;

void keepTrace(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (QLatin1String(context.category) == QLatin1String("jet.sql")) traced.append(message);
}

}  // namespace

// Off unless the logging rules turn it on; then one line per statement, Jet text and SQL.
TEST_F(JetDatabase, StatementTraceShowsTheTranslationWhenTurnedOn)
{
    Database db = invoices("a.kvo", {"1, 'a', 1, Null, 0"});
    traced.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepTrace);
    db.execute("UPDATE Laskut SET Summa = 2");
    QLoggingCategory::setFilterRules(QStringLiteral("jet.sql.debug=true"));
    db.execute("UPDATE Laskut SET Summa = 3 WHERE Nimi = 'a'");
    db.openRecordset("SELECT Nro FROM Laskut WHERE Summa > 2");
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    ASSERT_EQ(traced.size(), 2);
    EXPECT_TRUE(traced[0].contains(" ms | UPDATE Laskut SET Summa = 3 WHERE Nimi = 'a' | UPDATE \"Laskut\" SET"))
        << traced[0].toStdString();
    EXPECT_TRUE(traced[1].contains("| SELECT \"Laskut\".\"Nro\"")) << traced[1].toStdString();
}

// A work file is not flushed on each write and makes no journal file for its transactions, also
// when the run opens it again to refill it; a ledger file still does both.
TEST_F(JetDatabase, ScratchFileIsNotFlushedOnEachWrite)
{
    const auto synchronous = [](const Database& db) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db.connection()->db(), "PRAGMA synchronous", -1, &statement, nullptr);
        sqlite3_step(statement);
        const int mode = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return mode;
    };
    CreateOptions scratch;
    scratch.scratch = true;
    Database::create(path("tyo.tmp"), scratch).execute("CREATE TABLE Vanhat (Nimi TEXT (10))");
    Database work = Database::open(path("tyo.tmp"));
    Database ledger = Database::create(path("kirjanpito.kvo"));
    EXPECT_EQ(synchronous(work), 0);
    EXPECT_NE(synchronous(ledger), 0);
    for (Database* db : {&work, &ledger}) {
        db->execute("CREATE TABLE Rivit (Nimi TEXT (10))");
        Transaction writing(*db);
        db->execute("INSERT INTO Rivit VALUES ('a')");
        EXPECT_EQ(QFile::exists(db->path() + "-journal"), db == &ledger) << db->path().toStdString();
        writing.commit();
    }
    EXPECT_EQ(rawQuery(path("tyo.tmp"), "SELECT Nimi FROM Rivit"), "a");
}

// Look-ups one after another share a connection while the path names the same file; what needs
// the file alone in this process, or another file put in its place, ends the kept one.
TEST_F(JetDatabase, LookUpConnectionServesAgainUntilTheFileIsNeededOrReplaced)
{
    invoices("a.kvo", {"1, 'vanha', 5, Null, 0"}).close();
    const auto name = [&] {
        return Database::openForLookup(path("a.kvo")).openRecordset("Laskut")->value("Nimi").toString();
    };
    const detail::Connection* first = Database::openForLookup(path("a.kvo")).connection().get();
    EXPECT_EQ(Database::openForLookup(path("a.kvo")).connection().get(), first);
    Database::open(path("a.kvo")).execute("UPDATE Laskut SET Nimi = 'muutettu'");
    EXPECT_EQ(name(), "muutettu");
    {
        const Database inUse = Database::openForLookup(path("a.kvo"));
        EXPECT_EQ(errorOf([&] { removeChosenDatabaseFile(path("a.kvo")); }), 70);
    }
    Database::open(path("a.kvo"), OpenMode::Exclusive).close();
    EXPECT_EQ(name(), "muutettu");
    invoices("b.tmp", {"1, 'uusi', 5, Null, 0"}).close();
    replaceDatabaseFile(path("a.kvo"), path("b.tmp"), false);
    EXPECT_EQ(name(), "uusi");
    invoices("c.tmp", {"1, 'toisen ohjelman', 5, Null, 0"}).close();
    std::filesystem::rename(QFile::encodeName(path("c.tmp")).toStdString(),
                            QFile::encodeName(path("a.kvo")).toStdString());
    EXPECT_EQ(name(), "toisen ohjelman");
    removeChosenDatabaseFile(path("a.kvo"));
    EXPECT_FALSE(QFileInfo::exists(path("a.kvo")));
}

// A file copied over the looked-up one in place (its inode and schema version kept, as a file
// manager or a share client overwrites a file) is read as the file it now is: the kept look-up
// connection and the layouts read through it served the old one only.
TEST_F(JetDatabase, LookUpOfAFileCopiedOverInPlaceReadsTheNewLayout)
{
    const auto table = [&](const QString& name, const QString& fields, const QStringList& rows) {
        Database db = Database::create(path(name));
        db.execute(QStringLiteral("CREATE TABLE T (%1)").arg(fields));
        // Each row a write of its own: the copy differs from the file it replaces in its change
        // counter, whatever the clock says of the two.
        for (const QString& row : rows) db.execute(QStringLiteral("INSERT INTO T VALUES (%1)").arg(row));
    };
    table("a.kvo", "A TEXT (10), B TEXT (10)", {"'a1', 'b1'"});
    table("b.tmp", "B TEXT (10), A TEXT (10)", {"'b2', 'a2'", "'b3', 'a3'"});
    Database target = Database::create(path("m.kvo"));
    const auto copyInto = [&](const QString& into) {
        target.execute(QStringLiteral("SELECT T.* INTO %1 FROM T IN '%2'").arg(into, path("a.kvo")));
        return column(*target.openRecordset(QStringLiteral("SELECT A & B AS AB FROM %1 ORDER BY A").arg(into)), "AB");
    };
    EXPECT_EQ(copyInto("X"), QStringList{"a1b1"});

    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path("a.kvo")).constData(), &before), 0);
    QFile source(path("b.tmp"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QFile overwritten(path("a.kvo"));
    ASSERT_TRUE(overwritten.open(QIODevice::WriteOnly | QIODevice::Truncate));
    overwritten.write(source.readAll());
    overwritten.close();
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path("a.kvo")).constData(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino);

    EXPECT_EQ(copyInto("Y"), (QStringList{"a2b2", "a3b3"}));
}
