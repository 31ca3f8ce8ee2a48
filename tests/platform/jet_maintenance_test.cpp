#include "jet_fixture.h"

#include "platform/jet/maintenance.h"
#include "platform/jet/ownnames.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/os/runlock.h"
#include "support/neighbours.h"
#include "support/testenv.h"
#include "support/workstations.h"

#include <algorithm>
#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    sqlite3_prepare_v2(db, "SELECT pageno, ncell FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' ORDER BY path", -1,
                       &statement, nullptr);
    sqlite3_bind_text(statement, 1, table.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    QList<Page> pages;
    while (sqlite3_step(statement) == SQLITE_ROW)
        pages.append({sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1)});
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return pages;
}

void execRaw(const QString& file, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The error number of a call made without the rights of the files' owner: in a child process
// as the user "nobody" when the tests run as root, who may read and write anything.
int errorAsOrdinaryUser(const std::function<void()>& call)
{
    if (geteuid() != 0) return errorOf(call);
    int channel[2];
    if (pipe(channel) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        int number = -1;
        if (setgid(65534) == 0 && setuid(65534) == 0) number = errorOf(call);
        (void)!write(channel[1], &number, sizeof number);
        _exit(0);
    }
    close(channel[1]);
    int number = -2;
    (void)!read(channel[0], &number, sizeof number);
    close(channel[0]);
    waitpid(child, nullptr, 0);
    return number;
}

void overwritePage(const QString& file, int page)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(qint64(page - 1) * 4096);
    f.write(QByteArray(4096, '\xA5'));
}

// The work folders of the form that runs build files in beside their places.
QStringList workFoldersBeside(const QString& folder)
{
    QStringList found;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!entry.isSymLink() && besideForm().matches(entry.fileName())) found << entry.fileName();
    return found;
}

// Whether a copy left anything of its own beside its target.
bool partialLeft(const QString& folder)
{
    return !workFoldersBeside(folder).isEmpty();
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

// Compaction and rebuild work in the file a name leads to: a symbolic link stays a link to the one
// ledger, a hard link keeps naming the same file, and the backup is a file of its own beside the
// file worked on.
TEST_F(JetMaintenance, CompactionAndRebuildThroughALinkKeepOneLedger)
{
    makeLedger();
    QDir(dir.path()).mkdir("muualla");
    ASSERT_TRUE(QFile::link(path("a.kvo"), path("muualla/linkki.kvo")));
    ASSERT_EQ(::link(QFile::encodeName(path("a.kvo")).constData(), QFile::encodeName(path("muualla/kova.kvo")).constData()), 0);
    const struct {
        const char* name;
        std::function<InPlaceResult(const QString&)> run;
    } runs[] = {
        {"compaction", [](const QString& file) { return compactInPlace(file); }},
        {"rebuild", [](const QString& file) { return rebuildInPlace(file); }},
    };
    for (const auto& run : runs) {
        for (const char* name : {"muualla/linkki.kvo", "muualla/kova.kvo"}) {
            SCOPED_TRACE(std::string(run.name) + " through " + name);
            const InPlaceResult result = run.run(path(name));
            EXPECT_TRUE(QFileInfo(path("muualla/linkki.kvo")).isSymLink());
            EXPECT_TRUE(os::isSameFile(path("a.kvo"), path("muualla/kova.kvo")));
            EXPECT_EQ(rows("muualla/linkki.kvo", "Rivit"), 2000);
            EXPECT_TRUE(QFileInfo(result.backupPath).isFile() && !QFileInfo(result.backupPath).isSymLink());
            EXPECT_FALSE(os::isSameFile(result.backupPath, path("a.kvo")));
            EXPECT_FALSE(QFileInfo::exists(path(name) + ".1.bak") && QFileInfo(path(name)).isSymLink());
        }
    }
}

// What a maintenance run builds beside the database it replaces lives in a work folder of the run's
// own: the next run removes the one a kill left, with what it holds, and leaves the work folder of a
// run still at work and every neighbour that merely resembles the form.
TEST_F(JetMaintenance, TheNextRunRemovesWhatAKilledRunBuiltBesideTheDatabase)
{
    using Kind = Neighbour::Kind;
    makeLedger();
    const Neighbours kept(dir.path(),
                          {{".a.kvo.Uusi-Ab12Cd", Kind::Folder},
                           {".a.kvo.uusi-Ab_12C", Kind::Folder},
                           {".a.kvo.uusi-Ab12Cd", Kind::Folder},
                           {".a.kvo.uusi-Xy34Zw", Kind::Link},
                           {".a.kvo.uusi-Pq56Rs", Kind::Pipe},
                           {".a.kvo.uusi-Ef78Gh"}});
    // Killed as the finished file (the backup kept beside the database, or the copy) is about to
    // take its place.
    const auto killedAtPlacing = [] { os::beforePlacing() = [](const QString&) { ::raise(SIGKILL); }; };
    const struct {
        const char* name;
        std::function<void()> run;
        std::function<void()> kill;
    } runs[] = {
        {"compaction", [&] { compactInPlace(path("a.kvo")); }, killedAtPlacing},
        {"rebuild", [&] { rebuildInPlace(path("a.kvo")); }, killedAtPlacing},
        {"copy", [&] { backupDatabase(path("a.kvo"), path("b.kvo"), std::chrono::milliseconds(100)); },
         [] { killAtRename(1); }},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        const QStringList before = workFoldersBeside(dir.path());
        ASSERT_TRUE(killedInChild([&] {
            run.kill();
            run.run();
        }));
        QStringList left = workFoldersBeside(dir.path());
        for (const QString& name : before) left.removeOne(name);
        ASSERT_EQ(left.size(), 1);
        EXPECT_FALSE(QDir(path(left[0])).entryList(QDir::Files | QDir::Hidden).isEmpty());

        const os::WorkFolder running(dir.path(), besideForm(), "b.kvo");
        run.run();
        EXPECT_FALSE(QFileInfo::exists(path(left[0])));
        EXPECT_TRUE(QFileInfo::exists(running.path()));
    }
    EXPECT_EQ(kept.changed(), QStringList());
    EXPECT_EQ(rows("a.kvo", "Rivit"), 2000);
    EXPECT_EQ(rows("b.kvo", "Rivit"), 2000);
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

// A table definition carrying more statements after its own is never run: the rebuilt table
// comes from the fields read, and the other ledger the text names keeps its rows.
TEST_F(JetMaintenance, RebuildMakesTablesFromTheirFieldsNotFromStoredText)
{
    invoices("muu.kvo", {"1, 'a', 1, Null, 0", "2, 'b', 2, Null, 0"}).close();
    invoices("c.kvo", {"1, 'c', 3, Null, 0"}).close();
    const QString attack = QStringLiteral(
                               "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = sql || "
                               "'; ATTACH DATABASE ''%1'' AS m; DELETE FROM m.Laskut' WHERE name = 'Laskut'")
                               .arg(path("muu.kvo"));
    execRaw(path("c.kvo"), attack.toUtf8().constData());

    const InPlaceResult result = rebuildInPlace(path("c.kvo"));
    EXPECT_EQ(result.report.copiedRows.value("Laskut"), 1);
    EXPECT_EQ(rows("muu.kvo", "Laskut"), 2);
    Database rebuilt = Database::open(path("c.kvo"));
    EXPECT_EQ(rebuilt.fields("Laskut").at(1).size, 20);
    EXPECT_EQ(errorOf([&] { rebuilt.execute("INSERT INTO Laskut (Nimi) VALUES ('" + QString(21, 'x') + "')"); }),
              errFieldTooSmall);
}

// A damaged page that gives a row id twice: the second row cannot go into the new table, and
// is lost like an unreadable one while the rebuild goes on.
TEST_F(JetMaintenance, RebuildGoesOnPastARowTheNewTableRefuses)
{
    makeLedger();
    const QList<Page> pages = leafPages(path("a.kvo"), "Pienet");
    ASSERT_EQ(pages.size(), 1);
    {
        QFile file(path("a.kvo"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 page = qint64(pages[0].number - 1) * 4096;
        file.seek(page + 8 + 2);  // the second cell's pointer, after the leaf page's header
        const QByteArray pointer = file.read(2);
        const int cell = (uchar(pointer[0]) << 8) | uchar(pointer[1]);
        file.seek(page + cell + 1);  // after the one-byte payload size: the row id, 2
        ASSERT_EQ(file.read(1), QByteArray(1, 2));
        file.seek(page + cell + 1);
        file.write(QByteArray(1, 1));
    }
    const InPlaceResult result = rebuildInPlace(path("a.kvo"));
    EXPECT_EQ(result.report.copiedRows.value("Pienet"), 1);
    EXPECT_EQ(result.report.skippedRows.value("Pienet"), 1);
    EXPECT_EQ(result.report.copiedRows.value("Rivit"), 2000);
    EXPECT_TRUE(checkIntegrity(path("a.kvo")).ok);
}

TEST_F(JetMaintenance, AFileThatIsNoDatabaseIsRefusedEverywhere)
{
    const QByteArray contents[] = {"x", QByteArray(4096, 'a'), QByteArray("SQLite format 2") + QByteArray(4081, '\0')};
    for (const QByteArray& content : contents) {
        SCOPED_TRACE(content.left(15).toStdString());
        const QString file = path("vieras.kvo");
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        }
        EXPECT_EQ(errorOf([&] { Database::open(file); }), errUnrecognizedFormat);
        EXPECT_EQ(errorOf([&] { Database::open(file, OpenMode::ReadOnly); }), errUnrecognizedFormat);
        EXPECT_EQ(errorOf([&] { checkIntegrity(file); }), errUnrecognizedFormat);
        EXPECT_EQ(errorOf([&] { compactInPlace(file); }), errUnrecognizedFormat);
        EXPECT_EQ(errorOf([&] { rebuildInPlace(file); }), errUnrecognizedFormat);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), content);
        EXPECT_FALSE(QFileInfo::exists(file + ".1.bak"));
    }
}

// The file and journal as a write left them when its process was killed before the commit.
TEST_F(JetMaintenance, AWriteCutShortIsRolledBackBeforeReadOnlyUse)
{
    makeLedger();
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path("a.kvo").toUtf8().constData(), &writer), SQLITE_OK);
    // A small cache makes the write spill into the file before the commit.
    ASSERT_EQ(sqlite3_exec(writer, "PRAGMA cache_size = 2; BEGIN; UPDATE Rivit SET Selite = 'kesken'", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    for (const char* name : {"b.kvo", "c.kvo"}) {
        ASSERT_TRUE(QFile::copy(path("a.kvo"), path(name)));
        ASSERT_TRUE(QFile::copy(path("a.kvo-journal"), path(name) + QStringLiteral("-journal")));
    }
    sqlite3_close(writer);

    // A backup's copy holds the database as it was before the write.
    backupFile(path("c.kvo"), path("kopio.kvo"), std::chrono::milliseconds(1000));
    EXPECT_TRUE(checkIntegrity(path("kopio.kvo")).ok);
    EXPECT_EQ(rows("kopio.kvo", "Rivit"), 2000);
    {
        Database db = Database::open(path("kopio.kvo"), OpenMode::ReadOnly);
        EXPECT_EQ(db.openRecordset("SELECT * FROM Rivit WHERE Selite = 'kesken'")->recordCount(), 0);
    }

    EXPECT_TRUE(checkIntegrity(path("b.kvo")).ok);
    {
        Database db = Database::open(path("b.kvo"), OpenMode::ReadOnly);
        EXPECT_EQ(db.openRecordset("SELECT * FROM Rivit WHERE Selite = 'kesken'")->recordCount(), 0);
    }
    EXPECT_NO_THROW(compactInPlace(path("b.kvo")));
    EXPECT_EQ(rows("b.kvo", "Rivit"), 2000);
}

TEST_F(JetMaintenance, ErrorsSayWhatStopsTheUser)
{
    makeLedger();
    QFile::setPermissions(dir.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    ASSERT_TRUE(QFile::copy(path("a.kvo"), path("salainen.kvo")));
    QFile::setPermissions(path("salainen.kvo"), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(errorAsOrdinaryUser([&] { Database::open(path("salainen.kvo"), OpenMode::ReadOnly); }),
              errOpenedExclusively);
    EXPECT_EQ(errorAsOrdinaryUser([&] { checkIntegrity(path("salainen.kvo")); }), errOpenedExclusively);
    EXPECT_EQ(errorAsOrdinaryUser([&] { Database::open(path("puuttuu.kvo")); }), errFileNotFound);

    QFile::setPermissions(path("a.kvo"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    EXPECT_EQ(errorAsOrdinaryUser([&] { compactInPlace(path("a.kvo")); }), 70);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(rows("a.kvo", "Rivit"), 2000);
}

TEST_F(JetMaintenance, OnlineCopyTakesWhatTheLogOfAnOpenDatabaseHoldsAndReplacesTheOldCopyWhole)
{
    CreateOptions logged;
    logged.writeAheadLog = true;
    Database open = Database::create(path("a.oma"), logged);
    open.execute("CREATE TABLE Leimat (Nro LONG)");
    for (int i = 0; i < 30; ++i) open.execute(QStringLiteral("INSERT INTO Leimat VALUES (%1)").arg(i));
    ASSERT_TRUE(QFile::copy(path("a.oma"), path("tavallinen.oma")));
    EXPECT_FALSE(Database::open(path("tavallinen.oma")).hasTable("Leimat")) << "a plain copy misses the log";
    Database::create(path("b.oma")).close();
    writeBytes(path("b.oma-journal"), "a journal left by an earlier crash");

    backupDatabase(path("a.oma"), path("b.oma"), std::chrono::milliseconds(100));

    EXPECT_EQ(rows("b.oma", "Leimat"), 30);
    EXPECT_TRUE(checkIntegrity(path("b.oma")).ok);
    EXPECT_FALSE(QFileInfo::exists(path("b.oma-journal")));
    EXPECT_FALSE(partialLeft(dir.path()));
    open.execute("INSERT INTO Leimat VALUES (30)");
    EXPECT_EQ(rows("a.oma", "Leimat"), 31) << "the source goes on as before";
}

// The partial copies that killed copies left beside a backup's target go with the next copy onto
// it; one that a copy still running holds, and a file of another name, stay.
TEST_F(JetMaintenance, ACopyRemovesThePartialCopiesOfKilledCopiesOnly)
{
    Database::create(path("a.kvo")).execute("CREATE TABLE Rivit (Nro LONG)");
    for (const char* jaanyt : {".b.kvo.osittainen.kopio-Ab12Cd", ".b.kvo.osittainen.kopio-Xy34Zw",
                               "b.kvo.osittainen.Ab12Cd", ".b.kvo.osittainen.txt"})
        writeBytes(path(jaanyt), "partial");
    os::RunLock kaynnissa;
    ASSERT_TRUE(kaynnissa.take(path(".b.kvo.osittainen.kopio-Xy34Zw"), false));

    backupDatabase(path("a.kvo"), path("b.kvo"), std::chrono::milliseconds(100));

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{".b.kvo.osittainen.kopio-Xy34Zw", ".b.kvo.osittainen.txt", "a.kvo", "b.kvo",
                           "b.kvo.osittainen.Ab12Cd"}));
}

// Another program on the database, in a child process: it holds the file exclusively, or writes
// one row after another, each in a transaction of its own, from the moment it is ready until it is
// ended.
class OtherProgram {
public:
    enum Work { HoldsExclusively, WritesRows };

    OtherProgram(const QString& file, Work work)
    {
        int ready[2];
        if (pipe(ready) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            close(ready[0]);
            Database db = Database::open(file, work == HoldsExclusively ? OpenMode::Exclusive : OpenMode::Shared);
            for (int i = 0;; ++i) {
                if (work == WritesRows) db.execute(QStringLiteral("INSERT INTO Rivit VALUES (%1, 'lisä')").arg(5000 + i));
                if (i == 20) (void)!write(ready[1], "x", 1);
                if (work == HoldsExclusively) usleep(1000);
            }
        }
        close(ready[1]);
        char signal = 0;
        (void)!read(ready[0], &signal, 1);
        close(ready[0]);
    }
    ~OtherProgram()
    {
        if (child_ <= 0) return;
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

private:
    pid_t child_ = -1;
};

TEST_F(JetMaintenance, OnlineCopyOfADatabaseLockedPastTheWaitFailsAndLeavesTheOldCopy)
{
    makeLedger();
    writeBytes(path("b.kvo"), "vanha kopio");
    const auto copy = [&] { backupDatabase(path("a.kvo"), path("b.kvo"), std::chrono::milliseconds(50)); };
    {
        Database held = Database::open(path("a.kvo"), OpenMode::Exclusive);
        EXPECT_EQ(errorOf(copy), errCouldNotLock) << "held by this program";
    }
    {
        const OtherProgram other(path("a.kvo"), OtherProgram::HoldsExclusively);
        EXPECT_EQ(errorOf(copy), errCouldNotLock) << "held by another program";
    }
    EXPECT_EQ(readBytes(path("b.kvo")), "vanha kopio");
    EXPECT_FALSE(partialLeft(dir.path()));
    EXPECT_EQ(errorOf([&] { backupDatabase(path("a.kvo"), path("a.kvo"), std::chrono::milliseconds(50)); }), 70);
    EXPECT_EQ(rows("a.kvo", "Rivit"), 2000);
}

TEST_F(JetMaintenance, OnlineCopyWhileAnotherProgramWritesIsOneCommittedState)
{
    makeLedger();
    qint64 copied = 0;
    {
        const OtherProgram other(path("a.kvo"), OtherProgram::WritesRows);
        backupDatabase(path("a.kvo"), path("b.kvo"), std::chrono::milliseconds(2000));
        EXPECT_TRUE(checkIntegrity(path("b.kvo")).ok);
        copied = rows("b.kvo", "Rivit");
    }
    EXPECT_GE(copied, 2020);
    EXPECT_LE(copied, rows("a.kvo", "Rivit"));
}
