#include "jet_fixture.h"

#include "platform/jet/maintenance.h"
#include "platform/jet/transaction.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

using namespace jet;

namespace {

struct Page {
    int number = 0;
    int rows = 0;
};

// The leaf pages of a table in file order, with the rows each holds.
QList<Page> leafPages(const QString& file, const QString& table)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT pageno, ncell FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' ORDER BY path",
                       -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, table.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    QList<Page> pages;
    while (sqlite3_step(statement) == SQLITE_ROW)
        pages.append({sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1)});
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return pages;
}

void overwritePage(const QString& file, int page)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(qint64(page - 1) * 4096);
    f.write(QByteArray(4096, '\xA5'));
}

}  // namespace

class JetMaintenance : public JetFixture {
protected:
    // Rivit: 2000 rows of about 100 bytes, so that they spread over many pages; Pienet: 3 rows.
    void makeLedger()
    {
        Database db = Database::create(path("a.kvo"));
        Transaction whole(db);
        db.execute("CREATE TABLE Rivit (Nro LONG, Selite TEXT (255))");
        db.execute("CREATE TABLE Pienet (Id COUNTER, Nimi TEXT (10))");
        db.execute("CREATE INDEX Nro ON Rivit (Nro)");
        for (const char* name : {"a", "b", "c"})
            db.execute(QStringLiteral("INSERT INTO Pienet (Nimi) VALUES ('%1')").arg(name));
        db.execute(QStringLiteral("INSERT INTO Rivit VALUES (1, 'rivi %1')").arg(QString(90, 'x')));
        for (int i = 0; i < 11; ++i)
            db.execute("INSERT INTO Rivit SELECT Nro + (SELECT Max(Nro) FROM Rivit) AS Nro, Selite FROM Rivit");
        db.execute("DELETE * FROM Rivit WHERE Nro > 2000");
        db.execute("DELETE * FROM Pienet WHERE Id = 3");
        whole.commit();
    }

    qint64 rows(const QString& file, const QString& table)
    {
        return Database::open(path(file)).openRecordset(table)->recordCount();
    }
};

TEST_F(JetMaintenance, CompactionReplacesTheFileAndKeepsTheOriginal)
{
    makeLedger();
    const qint64 before = QFileInfo(path("a.kvo")).size();
    const InPlaceResult result = compactInPlace(path("a.kvo"));
    EXPECT_EQ(result.backupPath, path("a.kvo.1.bak"));
    EXPECT_LT(QFileInfo(path("a.kvo")).size(), before);
    EXPECT_EQ(QFileInfo(result.backupPath).size(), before);
    EXPECT_EQ(rows("a.kvo", "Rivit"), 2000);
    Database db = Database::open(path("a.kvo"));
    EXPECT_TRUE(db.finnishCollation());
    // The counter goes on after the deleted last row, as before.
    db.execute("INSERT INTO Pienet (Nimi) VALUES ('d')");
    auto rs = db.openRecordset("Pienet");
    rs->moveLast();
    EXPECT_EQ(rs->value("Id").toInt(), 4);
}

TEST_F(JetMaintenance, FileInUseOrExistingTargetIsRefused)
{
    makeLedger();
    {
        Database held = Database::open(path("a.kvo"));
        EXPECT_EQ(errorOf([&] { compactInPlace(path("a.kvo")); }), errFileInUse);
        EXPECT_EQ(errorOf([&] { rebuildInPlace(path("a.kvo")); }), errFileInUse);
    }
    Database::create(path("olemassa.kvo")).close();
    EXPECT_EQ(errorOf([&] { compactDatabase(path("a.kvo"), path("olemassa.kvo")); }), errDatabaseExists);
    EXPECT_FALSE(QFileInfo::exists(path("a.kvo.1.bak")));
    EXPECT_EQ(rows("a.kvo", "Rivit"), 2000);
}

TEST_F(JetMaintenance, RebuildOfASoundFileKeepsEverything)
{
    makeLedger();
    const InPlaceResult result = rebuildInPlace(path("a.kvo"));
    EXPECT_FALSE(result.report.lostAnything());
    EXPECT_EQ(result.report.copiedRows.value("Rivit"), 2000);
    EXPECT_EQ(result.report.copiedRows.value("Pienet"), 2);
    EXPECT_TRUE(checkIntegrity(path("a.kvo")).ok);
    Database db = Database::open(path("a.kvo"));
    EXPECT_EQ(db.fields("Rivit").at(1).size, 255);
    EXPECT_EQ(db.openRecordset("SELECT * FROM Pienet WHERE Nimi = 'B'")->recordCount(), 1);
}

// A damaged page in the middle of a table loses only its own rows; a damaged last page
// loses rows that cannot be counted. Either way every row that can be read is kept.
TEST_F(JetMaintenance, RebuildOfADamagedFileKeepsEveryReadableRow)
{
    makeLedger();
    const QList<Page> pages = leafPages(path("a.kvo"), "Rivit");
    ASSERT_GT(pages.size(), 10);
    const struct {
        const char* where;
        Page damaged;
        bool counted;
    } cases[] = {{"middle", pages[pages.size() / 2], true}, {"end", pages.last(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const QString file = path(QStringLiteral("%1.kvo").arg(c.where));
        ASSERT_TRUE(QFile::copy(path("a.kvo"), file));
        overwritePage(file, c.damaged.number);
        EXPECT_FALSE(checkIntegrity(file).ok);

        const InPlaceResult result = rebuildInPlace(file);
        EXPECT_EQ(result.report.copiedRows.value("Rivit"), 2000 - c.damaged.rows);
        EXPECT_EQ(result.report.skippedRows.value("Rivit"), c.counted ? c.damaged.rows : 0);
        EXPECT_EQ(result.report.uncountedLosses.contains("Rivit"), !c.counted);
        EXPECT_EQ(result.report.copiedRows.value("Pienet"), 2);
        EXPECT_TRUE(checkIntegrity(file).ok);
        EXPECT_EQ(rows(QFileInfo(file).fileName(), "Rivit"), 2000 - c.damaged.rows);
        EXPECT_TRUE(QFileInfo::exists(result.backupPath));
    }
}
