// The database layer between separately started programs on one data root: who has a file open is
// seen by every other program, and a view is never written back over another's commit.
#include "jet_fixture.h"
#include "platform/jet/maintenance.h"
#include "platform/os/files.h"
#include "platform/os/lockedfile.h"
#include "support/testenv.h"
#include "support/workstations.h"

#include <QFileInfo>

#include <csignal>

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
// it again; killed there instead when told.
void keepOpenElsewhere(StartedWorkstation& other, const QString& file, const Holder& holder, bool killed = false)
{
    other.start([&other, file, holder, killed] {
        Database held = Database::open(onTestsDataRoot(file), holder.mode);
        holder.opens(held);
        other.meet();
        if (killed) ::raise(SIGKILL);
        other.meet();
        return true;
    });
    other.meet();
}

// What needs the file to itself, each with the file left as it was when refused.
struct Remover {
    const char* what;
    std::function<void(const QString& file)> acts;
};

}  // namespace

TEST_F(JetWorkstations, NothingRemovesReplacesOrTakesAFileAnotherProgramHasOpen)
{
    makeLedger();
    Database::create(rootPath("uusi.kvo")).close();
    const QByteArray before = readBytes(ledger());
    const std::vector<Remover> removers = {
        {"compaction in place", [](const QString& file) { compactInPlace(file); }},
        {"rebuild in place", [](const QString& file) { rebuildInPlace(file); }},
        {"removal", [](const QString& file) { removeChosenDatabaseFile(file); }},
        {"replacement", [this](const QString& file) { replaceDatabaseFile(file, rootPath("uusi.kvo"), true); }},
        {"exclusive open", [](const QString& file) { Database::open(file, OpenMode::Exclusive); }},
        {"a file saved over it", [](const QString& file) { os::writeWholeFile(file, "tuloste"); }},
    };
    const std::vector<Holder> holders = {
        {"an idle connection", [](Database&) {}, OpenMode::Shared},
        {"a read-only connection", [](Database&) {}, OpenMode::ReadOnly},
        {"a data control", [](Database& db) { db.openRecordset("Laskut")->moveLast(); }, OpenMode::Shared},
    };
    for (const Holder& holder : holders) {
        SCOPED_TRACE(holder.what);
        StartedWorkstation other;
        keepOpenElsewhere(other, ledger(), holder);
        for (const Remover& remover : removers) {
            const int error = errorOf([&] { remover.acts(ledger()); });
            EXPECT_TRUE(error == 70 || error == errFileInUse) << remover.what << ": " << error;
            EXPECT_EQ(readBytes(ledger()), before) << remover.what;
        }
        EXPECT_TRUE(isInUse(ledger(), std::chrono::milliseconds(0)));
        other.meet();
        EXPECT_TRUE(other.endedWell());
    }
    EXPECT_FALSE(isInUse(ledger(), std::chrono::milliseconds(0)));
    EXPECT_NO_THROW(compactInPlace(ledger()));
    EXPECT_EQ(databaseRows(ledger(), "SELECT Nimi FROM Laskut ORDER BY Nro"), (QStringList{"vanha", "toinen"}));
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
