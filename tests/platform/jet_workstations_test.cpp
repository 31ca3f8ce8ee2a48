// The database layer between separately started programs on one data root: who has a file open is
// seen by every other program, and a view is never written back over another's commit.
#include "jet_fixture.h"
#include "platform/jet/connection.h"
#include "raised_error.h"
#include "platform/jet/maintenance.h"
#include "platform/jet/transaction.h"
#include "platform/os/files.h"
#include "platform/os/lockedfile.h"
#include "platform/os/presence.h"
#include "support/fifo.h"
#include "support/sqlite_shell.h"
#include "support/testenv.h"
#include "support/workstations.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>

using namespace jet;

namespace {

class JetWorkstations : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        // A remover waits this long for a program that keeps the file open.
        os::setFileLockWait(std::chrono::milliseconds(200));
    }

    QString ledger() const { return rootPath("kirjanpito.kvo"); }

    void makeLedger() const
    {
        Database db = Database::create(ledger());
        db.execute("CREATE TABLE Laskut (Nro LONG, Nimi TEXT (20), Summa DOUBLE)");
        db.execute("INSERT INTO Laskut VALUES (1, 'vanha', 10)");
        db.execute("INSERT INTO Laskut VALUES (2, 'toinen', 20)");
    }
};

// How the other program has the ledger open while it waits.
struct Holder {
    const char* what;
    std::function<void(Database&)> opens;
    OpenMode mode;
};

// The other program opens the ledger, meets the test, and keeps it open idle until the test meets
// it again; killed there instead when told. With a user, the program runs as that user.
void keepOpenElsewhere(StartedWorkstation& other, const QString& file, const Holder& holder, bool killed = false,
                       const std::optional<Account>& user = std::nullopt)
{
    other.start(
        [&other, file, holder, killed] {
            Database held = Database::open(onTestsDataRoot(file), holder.mode);
            holder.opens(held);
            other.meet();
            if (killed) ::raise(SIGKILL);
            other.meet();
            return true;
        },
        user);
    other.meet();
}

const Holder idle = {"an idle connection", [](Database&) {}, OpenMode::Shared};

// What needs the file to itself, each with the file left as it was when refused.
struct Remover {
    const char* what;
    std::function<void(const QString& file)> acts;
};

// Each remover is refused while another program has the file open (70 naming the file, or the
// engine's "in use"), the file left as it was and nothing of the attempt beside it.
void expectEveryRemoverRefused(const QString& file, const QString& replacement)
{
    const QByteArray before = readBytes(file);
    const QDir folder = QFileInfo(file).dir();
    const QStringList around = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const Remover removers[] = {
        {"compaction in place", [](const QString& file) { compactInPlace(file); }},
        {"rebuild in place", [](const QString& file) { rebuildInPlace(file); }},
        {"removal", [](const QString& file) { removeChosenDatabaseFile(file); }},
        {"replacement", [&replacement](const QString& file) { replaceDatabaseFile(file, replacement, true); }},
        {"exclusive open", [](const QString& file) { Database::open(file, OpenMode::Exclusive); }},
        {"a file saved over it", [](const QString& file) { os::writeWholeFile(file, "tuloste"); }},
    };
    for (const Remover& remover : removers) {
        const int error = errorOf([&] { remover.acts(file); });
        EXPECT_TRUE(error == 70 || error == errFileInUse) << remover.what << ": " << error;
        EXPECT_EQ(readBytes(file), before) << remover.what;
        EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), around)
            << remover.what;
    }
    EXPECT_TRUE(isInUse(file, std::chrono::milliseconds(0)));
}

}  // namespace

TEST_F(JetWorkstations, NothingRemovesReplacesOrTakesAFileAnotherProgramHasOpen)
{
    makeLedger();
    Database::create(rootPath("uusi.kvo")).close();
    const Holder holders[] = {
        idle,
        {"a read-only connection", [](Database&) {}, OpenMode::ReadOnly},
        {"a data control", [](Database& db) { db.openRecordset("Laskut")->moveLast(); }, OpenMode::Shared},
    };
    for (const Holder& holder : holders) {
        SCOPED_TRACE(holder.what);
        StartedWorkstation other;
        keepOpenElsewhere(other, ledger(), holder);
        expectEveryRemoverRefused(ledger(), rootPath("uusi.kvo"));
        other.meet();
        EXPECT_TRUE(other.endedWell());
    }
    EXPECT_FALSE(isInUse(ledger(), std::chrono::milliseconds(0)));
    EXPECT_NO_THROW(compactInPlace(ledger()));
    EXPECT_EQ(databaseRows(ledger(), "SELECT Nimi FROM Laskut ORDER BY Nro"), (QStringList{"vanha", "toinen"}));
}

// Presence is on the file, not on a name beside it: a program in through another name of the
// file (a hard link in another folder, a folder reached through a link) is seen by one coming by
// the file's own name, and nothing put where a lock file stood (a pipe) hides anyone.
TEST_F(JetWorkstations, AProgramIsSeenInTheFileWhateverNameItCameBy)
{
    makeLedger();
    Database::create(rootPath("uusi.kvo")).close();
    QDir(rootPath()).mkdir("toinen");
    const QString hardLink = rootPath("toinen/kirjanpito.kvo");
    ASSERT_EQ(::link(QFile::encodeName(ledger()).constData(), QFile::encodeName(hardLink).constData()), 0);
    ASSERT_TRUE(QFile::link(rootPath(), rootPath("toinen/linkki")));
    const Fifo pipe(rootPath(".kirjanpito.kvo.lukko"));
    const struct {
        const char* name;
        QString path;
    } names[] = {
        {"a hard link in another folder", hardLink},
        {"a folder reached through a link", rootPath("toinen/linkki/kirjanpito.kvo")},
        {"the file's own name", ledger()},
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name.name);
        StartedWorkstation other;
        keepOpenElsewhere(other, name.path, idle);
        expectEveryRemoverRefused(ledger(), rootPath("uusi.kvo"));
        other.meet();
        EXPECT_TRUE(other.endedWell());
    }
}

// Everyone who may write the database is seen in it, as the database's own permissions rule: a
// user of the company's group is in while the user who came first works with umask 077, and nothing
// that needs the file to itself goes ahead while that user is in.
TEST_F(JetWorkstations, AnotherUserOfTheGroupIsSeenWhateverTheUmaskOfWhoCameFirst)
{
    if (const std::optional<QString> why = Account::unavailable()) GTEST_SKIP() << why->toStdString();
    const Account user{47012, 47012, {47011}};
    const QByteArray shared = QFile::encodeName(rootPath("yhteinen"));
    QDir(rootPath()).mkdir("yhteinen");
    (void)!::chmod(QFile::encodeName(rootPath()).constData(), 0711);
    (void)!::chown(shared.constData(), 0, user.groups.front());
    (void)!::chmod(shared.constData(), 02770);
    const QString file = rootPath("yhteinen/kirjanpito.kvo");
    Database::create(file).execute("CREATE TABLE Laskut (Nro LONG)");
    Database::create(rootPath("yhteinen/uusi.kvo")).close();
    for (const QString& made : {file, rootPath("yhteinen/uusi.kvo")}) {
        (void)!::chown(QFile::encodeName(made).constData(), 0, user.groups.front());
        (void)!::chmod(QFile::encodeName(made).constData(), 0660);
    }

    const mode_t umaskBefore = ::umask(077);
    Database first = Database::open(file);
    StartedWorkstation other;
    keepOpenElsewhere(other, file, idle, false, user);
    first.close();
    expectEveryRemoverRefused(file, rootPath("yhteinen/uusi.kvo"));
    ::umask(umaskBefore);
    other.meet();
    EXPECT_TRUE(other.endedWell());
}

// Whatever stops a replacement or a compaction in place leaves nothing of it beside the database:
// no numbered backup, no work folder.
TEST_F(JetWorkstations, ARefusedReplacementLeavesNothingBehind)
{
    makeLedger();
    const QByteArray before = readBytes(ledger());
    Database::create(rootPath("uusi.kvo")).close();
    const QStringList around = QDir(rootPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // The rename that would put the new file in place is refused.
    os::setRename([this](const QString& from, const QString& to) {
        std::error_code error = std::make_error_code(std::errc::permission_denied);
        if (QFileInfo(to) != QFileInfo(ledger())) std::filesystem::rename(from.toStdString(), to.toStdString(), error);
        return error;
    });
    EXPECT_EQ(errorOf([this] { replaceDatabaseFile(ledger(), rootPath("uusi.kvo"), true); }), 70);
    EXPECT_EQ(readBytes(ledger()), before);
    EXPECT_EQ(QDir(rootPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), around);
    os::setRename({});
    // The compaction's backup of the file as it was cannot take its name: nothing is compacted.
    os::beforePlacing() = [](const QString&) { vb::raise(70); };
    EXPECT_EQ(errorOf([this] { compactInPlace(ledger()); }), 70);
    os::beforePlacing() = {};
    EXPECT_EQ(readBytes(ledger()), before);
    EXPECT_EQ(QDir(rootPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), around);
}

TEST_F(JetWorkstations, AKilledProgramIsPresentNoLonger)
{
    makeLedger();
    StartedWorkstation other;
    keepOpenElsewhere(other, ledger(), {"idle", [](Database&) {}, OpenMode::Shared}, true);
    EXPECT_TRUE(other.killedInRole());
    EXPECT_NO_THROW(removeChosenDatabaseFile(ledger()));
    EXPECT_FALSE(QFileInfo::exists(ledger()));
    EXPECT_EQ(QDir(rootPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter("kirjanpito"),
              QStringList{});
}

TEST_F(JetWorkstations, ACompactionKeepsWhatAnotherProgramSavesWhileItRuns)
{
    // The other waits for the compaction however long it takes.
    os::setFileLockWait(std::chrono::minutes(5));
    makeLedger();
    StartedWorkstation other;
    other.start([&other, file = ledger()] {
        other.meet();
        // Comes while the compaction holds the file: waits for it, then saves into the new file.
        Database db = Database::open(onTestsDataRoot(file));
        db.execute("INSERT INTO Laskut VALUES (3, 'kesken tullut', 30)");
        return true;
    });
    {
        const ExclusiveUse use(ledger());
        other.meet();
        compactInPlace(ledger());
    }
    EXPECT_TRUE(other.endedWell());
    EXPECT_EQ(databaseRows(ledger(), "SELECT Nimi FROM Laskut ORDER BY Nro"),
              (QStringList{"vanha", "toinen", "kesken tullut"}));
}

TEST_F(JetWorkstations, AViewIsNeverWrittenBackOverAnotherProgramsCommit)
{
    makeLedger();
    Database db = Database::open(ledger());
    auto rs = db.openRecordset("SELECT * FROM Laskut ORDER BY Nro");
    const auto otherChanges = [&](const QString& statement) {
        StartedWorkstation other;
        other.start([file = ledger(), statement] {
            Database::open(onTestsDataRoot(file)).execute(statement);
            return true;
        });
        EXPECT_TRUE(other.endedWell());
    };

    // A name read before another program changed it is not worked into a write: the update is
    // refused, and the record is read anew for the next edit. An edit that writes nothing is free.
    const QString luettu = rs->value("Nimi").toString();
    EXPECT_EQ(luettu, "vanha");
    otherChanges("UPDATE Laskut SET Nimi = 'toisen' WHERE Nro = 1");
    rs->edit();
    rs->cancelUpdate();
    rs->edit();
    rs->setValue("Nimi", luettu + " ja oma");
    EXPECT_EQ(errorOf([&] { rs->update(); }), errChangedByAnother);
    EXPECT_EQ(rs->value("Nimi").toString(), "toisen");
    rs->edit();
    rs->setValue("Nimi", rs->value("Nimi").toString() + " ja oma");
    rs->update();

    // Nothing read before: the edit starts from the record as it is now.
    rs->moveNext();
    otherChanges("UPDATE Laskut SET Summa = 25 WHERE Nro = 2");
    rs->edit();
    rs->setValue("Nimi", "muutettu");
    rs->update();

    // Another program's commit between the edit and the update.
    rs->moveFirst();
    rs->edit();
    otherChanges("UPDATE Laskut SET Summa = 11 WHERE Nro = 1");
    rs->setValue("Summa", 99);
    EXPECT_EQ(errorOf([&] { rs->update(); }), errChangedByAnother);

    EXPECT_EQ(databaseRows(ledger(), "SELECT Nimi, Summa FROM Laskut ORDER BY Nro"),
              (QStringList{"toisen ja oma|11", "muutettu|25"}));
}

namespace {

// The names a view shows, in its order; the engine's number where a row cannot be read.
QStringList shownNames(Recordset& view)
{
    QStringList names;
    for (int row = 0; row < view.recordCount(); ++row) {
        try {
            names.append(view.valueAt(row, view.fieldIndex("Nimi")).toString());
        } catch (const vb::Error& e) {
            names.append(QString::number(e.number()));
        }
    }
    return names;
}

}  // namespace

// What writes waits for another program's write lock as every write does, rather than failing at
// once: it takes the lock before it reads.
TEST_F(JetWorkstations, WhatWritesWaitsItsTurn)
{
    const std::vector<std::pair<const char*, std::function<void(Database&)>>> writes = {
        {"a row put before another",
         [](Database& db) {
             auto view = db.openRecordset("SELECT * FROM Laskut");
             view->insertEmptyBefore();
         }},
        {"the table put in order", [](Database& db) { db.putInOrder("Laskut", "ORDER BY Nimi"); }},
        {"a delete outside a transaction", [](Database& db) { db.execute("DELETE FROM Laskut WHERE Nro = 2"); }},
        {"a view's delete",
         [](Database& db) {
             auto view = db.openRecordset("SELECT * FROM Laskut WHERE Nro Is Null");
             view->remove();
         }},
    };
    makeLedger();
    Database db = Database::open(ledger());
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        int error = -1;
        EXPECT_TRUE(whileAnotherHoldsTheWriteLock(ledger(), [&] { error = errorOf([&] { write(db); }); }));
        EXPECT_EQ(error, 0);
    }
}

// A transaction whose commit fails (another program reads the file meanwhile) leaves every view as
// it was before it, and the next change is followed as if the failed one had never been.
TEST_F(JetWorkstations, AFailedCommitLeavesTheViewsAsTheyWere)
{
    makeLedger();
    Database::open(ledger()).execute("INSERT INTO Laskut VALUES (3, 'kolmas', 30)");
    Database db = Database::open(ledger());
    auto view = db.openRecordset("SELECT * FROM Laskut");
    ASSERT_EQ(shownNames(*view), (QStringList{"vanha", "toinen", "kolmas"}));
    const std::vector<std::pair<const char*, std::function<void()>>> failing = {
        {"a row put before another",
         [&] {
             view->setAbsolutePosition(1);
             view->insertEmptyBefore();
         }},
        {"rows deleted",
         [&] {
             view->setAbsolutePosition(2);
             view->remove();
             view->setAbsolutePosition(1);
             view->remove();
         }},
    };
    for (const auto& [what, change] : failing) {
        SCOPED_TRACE(what);
        StartedWorkstation reader;
        reader.start([&reader, file = ledger()] {
            Database db = Database::open(onTestsDataRoot(file));
            Transaction reading(db);
            db.openRecordset("SELECT * FROM Laskut")->moveLast();
            reader.meet();
            reader.meet();
            return true;
        });
        reader.meet();
        {
            const detail::BriefLockWait brief(*db.connection());
            Transaction whole(db);
            change();
            EXPECT_EQ(errorOf([&] { whole.commit(); }), errCouldNotLock);
        }
        reader.meet();
        EXPECT_TRUE(reader.endedWell());
        EXPECT_EQ(shownNames(*view), (QStringList{"vanha", "toinen", "kolmas"}));
    }
    view->setAbsolutePosition(1);
    view->insertEmptyBefore();
    EXPECT_EQ(shownNames(*view), (QStringList{"vanha", "", "toinen", "kolmas"}));
    EXPECT_EQ(databaseRows(ledger(), "SELECT Nimi FROM Laskut"), (QStringList{"vanha", "<null>", "toinen", "kolmas"}));
}

// While another program has the file open, a move leaves forwards there for the views it holds;
// once it has left, the next move drops them.
TEST_F(JetWorkstations, ForwardsLastAsLongAsAnotherProgramMayHoldTheOldIds)
{
    makeLedger();
    Database db = Database::open(ledger());
    const auto forwards = [this] { return rawRows(ledger(), "SELECT count(*) FROM jet_own_rowid_moves", firstColumn); };
    StartedWorkstation other;
    other.start([&other, file = ledger()] {
        Database held = Database::open(onTestsDataRoot(file));
        auto view = held.openRecordset("SELECT * FROM Laskut");
        EXPECT_EQ(shownNames(*view), (QStringList{"vanha", "toinen"}));
        other.meet();
        other.meet();
        lookAgainAtNextRead();
        EXPECT_EQ(shownNames(*view), (QStringList{"vanha", "toinen"}));
        view->moveFirst();
        view->edit();
        view->setValue("Summa", 11);
        view->update();
        return true;
    });
    other.meet();
    for (const char* order : {"ORDER BY Nimi", "ORDER BY Nimi DESC"}) db.putInOrder("Laskut", order);
    EXPECT_EQ(forwards(), QStringList{"4"});
    other.meet();
    EXPECT_TRUE(other.endedWell());
    db.putInOrder("Laskut", "ORDER BY Nimi");
    EXPECT_EQ(forwards(), QStringList{"0"});
    EXPECT_EQ(databaseRows(ledger(), "SELECT Nimi, Summa FROM Laskut"), (QStringList{"toinen|20", "vanha|11"}));
}

namespace {

// The rows of a table as a plain SQLite client reads them, one column.
QStringList plainRows(const QString& file, const char* sql)
{
    sqlite3* db = nullptr;
    QStringList rows;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}


}  // namespace

// A program of another kind (a user's own SQLite tool, say) is in a write transaction on the file:
// nothing that compacts, replaces or removes the file goes ahead (70 naming it), its journal stays,
// and its commit lands in the file under the name.
TEST_F(JetWorkstations, AnotherSqliteClientInATransactionIsSeenAndItsCommitLands)
{
    if (!SqliteShell::installed()) GTEST_SKIP() << "SQLite's shell sqlite3 is not installed";
    makeLedger();
    Database::create(rootPath("uusi.kvo")).close();
    SqliteShell client(ledger());
    ASSERT_TRUE(client.run("BEGIN; CREATE TABLE Omat (Nimi TEXT); INSERT INTO Omat VALUES ('asiakkaan');"));
    const Remover removers[] = {
        {"compaction in place", [](const QString& file) { compactInPlace(file); }},
        {"replacement", [this](const QString& file) { replaceDatabaseFile(file, rootPath("uusi.kvo"), false); }},
        {"removal", [](const QString& file) { removeChosenDatabaseFile(file); }},
    };
    for (const Remover& remover : removers) {
        const vb::Error refused = raisedBy([&] { remover.acts(ledger()); });
        EXPECT_EQ(refused.number(), 70) << remover.what;
        EXPECT_TRUE(refused.description().contains(ledger())) << remover.what;
        EXPECT_TRUE(QFileInfo::exists(ledger() + "-journal")) << remover.what;
    }
    EXPECT_TRUE(client.run("COMMIT;"));
    EXPECT_EQ(plainRows(ledger(), "SELECT Nimi FROM Omat"), QStringList{"asiakkaan"});
    EXPECT_EQ(databaseRows(ledger(), "SELECT Nimi FROM Laskut ORDER BY Nro"), (QStringList{"vanha", "toinen"}));
}

// While this program is in a write transaction on the file, its own flush of the file and a copy
// asked of it keep the locks SQLite holds: another program's write waits for the commit, and
// nothing of either is lost.
TEST_F(JetWorkstations, AFlushOrCopyOfADatabaseInATransactionKeepsSqlitesLocks)
{
    makeLedger();
    Database db = Database::open(ledger());
    Transaction kesken(db);
    db.execute("INSERT INTO Laskut VALUES (3, 'oma', 30)");
    os::flushToDisk(ledger());
    EXPECT_EQ(errorOf([&] { os::copyFile(ledger(), rootPath("kopio.kvo"), false); }), 70);
    StartedWorkstation other;
    other.start([file = ledger()] {
        return errorOf([&] {
                   Database::open(onTestsDataRoot(file)).execute("INSERT INTO Laskut VALUES (4, 'toisen', 40)");
               })
            != 0;
    });
    EXPECT_TRUE(other.endedWell());
    kesken.commit();
    EXPECT_EQ(databaseRows(ledger(), "SELECT Nimi FROM Laskut ORDER BY Nro"), (QStringList{"vanha", "toinen", "oma"}));
    EXPECT_FALSE(QFileInfo::exists(rootPath("kopio.kvo")));
}

// Unknown is in use: a database another user has open, which this user may not open to look for
// the programs inside, counts as had; nothing replaces it. An exclusive open of a file this user may
// only read is refused for the missing right, said so, not for a program inside; an open for reading
// goes in (its presence cannot take the lock that tests the share, and is not refused for it).
TEST_F(JetWorkstations, AFileThisUserCannotLookAtIsInUseAndAMissingRightIsSaidSo)
{
    if (const std::optional<QString> why = Account::unavailable()) GTEST_SKIP() << why->toStdString();
    const Account user{47032, 47032, {47031}};
    const QByteArray shared = QFile::encodeName(rootPath("yhteinen"));
    QDir(rootPath()).mkdir("yhteinen");
    (void)!::chmod(QFile::encodeName(rootPath()).constData(), 0711);
    (void)!::chown(shared.constData(), 0, user.groups.front());
    (void)!::chmod(shared.constData(), 02770);
    const QString hidden = rootPath("yhteinen/aikleima.oma");
    const QString readable = rootPath("yhteinen/kirjanpito.kvo");
    for (const QString& file : {hidden, readable}) Database::create(file).execute("CREATE TABLE Rivit (Nro LONG)");
    (void)!::chmod(QFile::encodeName(hidden).constData(), 0600);
    (void)!::chmod(QFile::encodeName(readable).constData(), 0640);
    const Database inside = Database::open(hidden);
    const QByteArray before = readBytes(readable);

    StartedWorkstation other;
    other.start(
        [hidden, readable] {
            const QString file = onTestsDataRoot(hidden);
            EXPECT_TRUE(isInUse(file, std::chrono::milliseconds(0)));
            EXPECT_TRUE(os::isPresentElsewhere(file));
            const vb::Error noRight = raisedBy([&] { Database::open(onTestsDataRoot(readable), OpenMode::Exclusive); });
            EXPECT_EQ(noRight.number(), 70);
            EXPECT_TRUE(noRight.description().contains("kirjoitusoikeutta")) << noRight.description().toStdString();
            EXPECT_EQ(errorOf([&] { Database::open(onTestsDataRoot(readable), OpenMode::ReadOnly); }), 0);
            return true;
        },
        user);
    EXPECT_TRUE(other.endedWell());
    EXPECT_EQ(databaseRows(hidden, "SELECT Count(*) FROM Rivit"), QStringList{"0"});
    EXPECT_EQ(readBytes(readable), before);
}

// A share that forwards every program's locks as one owner's, so that they never meet: the
// program finds it out at the open by taking, from a second description of the file, the lock
// contrary to the one the first holds, and does not go in (3050 naming the file) when it is
// granted. So also where the share answers a question about the locks as if they met.
TEST_F(JetWorkstations, AShareWhoseLocksDoNotReachOtherProgramsIsRefusedAtOpen)
{
    makeLedger();
    const struct {
        const char* share;
        short answered;  // what a question about the locks (F_OFD_GETLK) is told
    } shares[] = {{"telling no lock", F_UNLCK}, {"telling the first one's lock", F_WRLCK}};
    for (const auto& share : shares) {
        SCOPED_TRACE(share.share);
        os::setLockCall([answered = share.answered](int, int command, struct flock* lock) {
            if (command == F_OFD_GETLK) lock->l_type = answered;
            return 0;
        });
        const vb::Error refused = raisedBy([&] { Database::open(ledger()); });
        os::setLockCall({});
        EXPECT_EQ(refused.number(), errCouldNotLock);
        EXPECT_TRUE(refused.description().contains(ledger())) << refused.description().toStdString();
    }
    EXPECT_NO_THROW(Database::open(ledger()));
}
