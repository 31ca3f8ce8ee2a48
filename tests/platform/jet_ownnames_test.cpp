// The database layer in the folders the workstations share: database files made and removed there
// only under the names the program keeps there or under a name of this run's own, and a database
// this process holds left alone by the os layer's writers.
#include "jet_fixture.h"

#include "platform/jet/maintenance.h"
#include "platform/jet/ownnames.h"
#include "platform/os/files.h"
#include "platform/os/savefile.h"
#include "platform/os/writing.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

using namespace jet;

namespace {

class JetOwnNames : public JetFixture {
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkpath(QStringLiteral("jaettu"));
        QDir(dir.path()).mkpath(QStringLiteral("oma"));
        giveNames({});
    }
    void giveNames(const QList<os::NameForm>& runForms)
    {
        setOwnDatabaseNames({[this](const QString& folder) { return os::isSameFile(folder, path("jaettu")); },
                             [](const QString& name) { return name.startsWith(QLatin1String("kirjanpito.kvo")); },
                             runForms});
    }
    void TearDown() override { setOwnDatabaseNames({}); }

    QStringList shared() const
    {
        return QDir(path("jaettu")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // The error number of the call, with the file its text names.
    static std::pair<int, bool> refusal(const std::function<void()>& call, const QString& file)
    {
        try {
            call();
        } catch (const vb::Error& e) {
            return {e.number(), e.description().contains(QDir::toNativeSeparators(file))};
        }
        return {0, false};
    }
};

TEST_F(JetOwnNames, ASharedFolderGetsAndLosesDatabaseFilesOnlyUnderTheNamesKeptThere)
{
    const QString ledger = path("jaettu/kirjanpito.kvo");
    const QString work = path("jaettu/~reskau1.tmp");
    Database::create(ledger).execute("CREATE TABLE Rivit (Nro LONG)");
    EXPECT_EQ(refusal([&] { Database::create(work).close(); }, work), std::make_pair(75, true));
    EXPECT_EQ(refusal([&] { Database::openOrCreate(work, {}, [](Database&) {}).close(); }, work),
              std::make_pair(75, true));
    EXPECT_EQ(refusal([&] { copyDatabaseFile(Database::open(ledger), work); }, work), std::make_pair(75, true));
    // Elsewhere the same name is a work file like any other.
    const os::NameForm workForm = os::NameForm().text("~reskau1.tmp");
    Database::create(path("oma/~reskau1.tmp")).close();
    removeOwnDatabaseFile(path("oma"), workForm, "~reskau1.tmp");

    // Another workstation's work file there is not this run's to remove.
    writeBytes(work, "toisen työasemaan työ");
    EXPECT_EQ(refusal([&] { removeOwnDatabaseFile(path("jaettu"), workForm, "~reskau1.tmp"); }, work),
              std::make_pair(75, true));
    EXPECT_EQ(readBytes(work), "toisen työasemaan työ");
    EXPECT_EQ(shared(), (QStringList{"kirjanpito.kvo", "~reskau1.tmp"}));

    // A file the user named in a dialog is his, under any name; a form of the program's own does not
    // make it the program's.
    const QString users = path("jaettu/omat kortit.kor");
    {
        const ChosenFile chosen(users);
        Database::create(users).close();
    }
    removeChosenDatabaseFile(users);
    EXPECT_FALSE(QFileInfo::exists(users));
    {
        const ChosenFile chosen(users);
        Database::create(users).close();
    }
    EXPECT_EQ(
        refusal([&] { removeOwnDatabaseFile(path("jaettu"), os::NameForm().text("omat kortit.kor"), "omat kortit.kor"); },
                users),
        std::make_pair(75, true));
}

// A file of a run's own form in a shared folder: the run makes it, puts it in place or removes it;
// one of the same form that another run made stays. What a maintenance builds beside the ledger
// goes with its work folder.
TEST_F(JetOwnNames, ARunRemovesOnlyTheFilesOfItsOwnFormThatItMade)
{
    const os::NameForm runs = os::NameForm().text(".kirjanpito.tyo-").random(6);
    giveNames({runs});
    const QString ledger = path("jaettu/kirjanpito.kvo");
    Database::create(ledger).execute("CREATE TABLE Rivit (Nro LONG)");
    const QString mine = runs.make();
    Database::create(path("jaettu/" + mine)).close();
    removeOwnDatabaseFile(path("jaettu"), runs, mine);
    EXPECT_FALSE(QFileInfo::exists(path("jaettu/" + mine)));
    const QString theirs = path("jaettu/" + runs.make());
    writeBytes(theirs, "toisen ajon");
    EXPECT_EQ(refusal([&] { removeOwnDatabaseFile(path("jaettu"), runs, QFileInfo(theirs).fileName()); }, theirs),
              std::make_pair(75, true));
    EXPECT_EQ(readBytes(theirs), "toisen ajon");
    QFile::remove(theirs);

    const QString replacement = path("jaettu/" + runs.make());
    Database::create(replacement).execute("CREATE TABLE Uudet (Nro LONG)");
    replaceDatabaseFile(ledger, replacement, false);
    EXPECT_TRUE(Database::open(ledger).hasTable("Uudet"));
    compactInPlace(ledger);
    EXPECT_EQ(shared(), (QStringList{"kirjanpito.kvo", "kirjanpito.kvo.1.bak"}));
}

// An export or a save under the name of a database this process holds is refused, also under
// another name of the same file (as another mount shows it), and the database stays as it was.
TEST_F(JetOwnNames, TheOsWritersLeaveADatabaseThisProcessHoldsAlone)
{
    const QString ledger = path("jaettu/kirjanpito.kvo");
    Database held = Database::create(ledger);
    held.execute("CREATE TABLE Rivit (Nro LONG)");
    held.execute("INSERT INTO Rivit VALUES (7)");
    ASSERT_EQ(::link(QFile::encodeName(ledger).constData(), QFile::encodeName(path("oma/toinen.kvo")).constData()), 0);
    for (const QString& target : {ledger, path("oma/toinen.kvo")}) {
        EXPECT_EQ(errorOf([&] { os::writeWholeFile(target, "vienti;teksti"); }), 70);
        os::SaveFile save(target);
        if (os::openForWriting(save)) {
            save.write("vienti;teksti");
            EXPECT_FALSE(save.commit());
        }
        EXPECT_EQ(held.openRecordset("Rivit")->value("Nro").toInt(), 7);
    }
    held.close();
    os::writeWholeFile(ledger, "vienti;teksti");
    EXPECT_EQ(readBytes(ledger), "vienti;teksti");
}

}  // namespace
