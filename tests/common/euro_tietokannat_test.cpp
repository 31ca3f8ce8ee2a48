/*
 * Runs the maintenance routines for ledger databases and company folders against real files under
 * the test's own root folder: rebuilding a database, deleting a company, removing a folder and
 * changing whole tables. Databases are built with suorita, the routine is called, and the outcome
 * is read back through databaseRows or as raw bytes. Answers to the yes/no questions are queued in
 * prompts before a deletion starts, because it asks while it runs; afterwards prompts.messages
 * holds the boxes shown and prompts.problems the errors. Some deletion tests also hold a file open
 * from this process, another workstation or the sqlite3 shell.
 */
#include "common/euro.h"

#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/files.h"
#include "platform/os/lockedfile.h"
#include "platform/ui/scripted_prompts.h"
#include "support/sqlite_shell.h"
#include "support/testenv.h"
#include "support/workstations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <optional>

namespace {

// Opens the database if the file exists and creates it otherwise, so a second call on the same
// path adds to what the first one made. The handle is local to the call.
void suorita(const QString& tietokanta, const QStringList& lauseet)
{
    jet::Database kanta =
        QFile::exists(tietokanta) ? jet::Database::open(tietokanta) : jet::Database::create(tietokanta);
    for (const QString& lause : lauseet) kanta.execute(lause);
}

// Breaks the chain of overflow pages that holds the marker, so that the row carrying it can no
// longer be read while every other row, and the list of rows, still can.
void vahingoitaRivi(const QString& tiedosto, const QByteArray& merkki)
{
    // Works on the raw bytes, so the database must not be open while this runs.
    QByteArray tavut = readBytes(tiedosto);
    // An SQLite file keeps its page size big-endian in bytes 16 and 17 of the header: 0x10 0x00
    // gives 4096. The casts to quint8 stop a byte of 0x80 or more from turning negative.
    const int sivu = (quint8(tavut[16]) << 8) | quint8(tavut[17]);
    const qsizetype kohta = tavut.indexOf(merkki);
    // indexOf gives -1 when the marker is missing. The assertion leaves only this helper, before
    // anything is written; the calling test goes on with an undamaged file and fails at its later
    // checks.
    ASSERT_GT(kohta, 0);
    // Integer division rounds down to the start of the page holding the marker: with 4096-byte
    // pages an offset of 13000 gives 3 * 4096 = 12288.
    const qsizetype alku = kohta / sivu * sivu;
    // An overflow page begins with the four-byte big-endian number of the next page in its chain.
    // 0x7fffffff points far past the end of the file, so reading the row fails at this link. The
    // length 4 is given because the bytes are data, not text.
    tavut.replace(alku, 4, QByteArray("\x7f\xff\xff\xff", 4));
    writeBytes(tiedosto, tavut);
}

// Adds the path of the test database to the common test environment. Nothing is created here; a
// test makes the file itself, or leaves it out.
class Yllapito : public TestEnv {
protected:
    QString kanta(const QString& nimi = QStringLiteral("kanta.kvo")) const { return rootPath(nimi); }
};

}  // namespace

// ---- rebuild ---------------------------------------------------------------------------------

TEST_F(Yllapito, RebuildCopiesTablesAndRowsButNotScratchTables)
{
    // The statements are ordered to leave a gap in the counter: the rows get 1, 2 and 3, the
    // DELETE takes number 2 (the empty name), and the next insert becomes 4. A rebuild that
    // numbered the rows anew would give 1, 2, 3 instead of 1, 3, 4.
    suorita(
        kanta(),
        {"CREATE TABLE Ostolaskut (Nro COUNTER, Nimi TEXT (80), Summa DOUBLE, Pvm DATETIME, Viesti MEMO)",
         "CREATE TABLE zzRajattu (Nimi TEXT (50))",
         "INSERT INTO Ostolaskut (Nimi, Summa, Pvm, Viesti) VALUES ('Öljy Oy', 12.5, #3/5/2024#, '')",
         "INSERT INTO Ostolaskut (Nimi, Summa, Pvm, Viesti) VALUES ('', Null, Null, Null)",
         "INSERT INTO Ostolaskut (Nimi) VALUES ('" + QString(80, 'x') + "')", "DELETE FROM Ostolaskut WHERE Nimi = ''",
         "INSERT INTO Ostolaskut (Nimi, Viesti) VALUES ('', 'jälkeen')", "INSERT INTO zzRajattu VALUES ('pois')"});
    // The target already exists and is no database, so the rebuild has to replace it rather than
    // open it.
    writeBytes(kanta("uusi.kvo"), "vanha tiedosto");

    se_PelastaTietokanta(kanta(), kanta("uusi.kvo"));

    // value(0) gives a default-made problem when the list is empty, so building the failure text
    // cannot index past the end.
    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    jet::Database uusi = jet::Database::open(kanta("uusi.kvo"), jet::OpenMode::ReadOnly);
    // The exact list shows both that the real table came over and that zzRajattu did not.
    EXPECT_EQ(uusi.tableNames(), QStringList{"Ostolaskut"});
    const QList<jet::FieldDef> kentat = uusi.fields("Ostolaskut");
    // Asserted, since the lines below index up to field 3.
    ASSERT_EQ(kentat.size(), 5);
    EXPECT_TRUE(kentat[0].counter);
    EXPECT_EQ(kentat[1].size, 80);
    EXPECT_EQ(kentat[3].type, jet::DaoType::Date);
    // Closed before databaseRows reads the same file by its path.
    uusi.close();
    // Empty text and Null must stay apart through the copy: the first row's Viesti was '' and ends
    // in nothing, while the row of x's shows <null> for the fields never set. The literal
    // #3/5/2024# is month first, hence 5.3.2024.
    EXPECT_EQ(databaseRows(kanta("uusi.kvo"), "SELECT * FROM Ostolaskut"),
              (QStringList{"1|Öljy Oy|12.5|5.3.2024|", "3|" + QString(80, 'x') + "|<null>|<null>|<null>",
                           "4||<null>|<null>|jälkeen"}));
    // The busy state must have ended when the rebuild returns.
    EXPECT_FALSE(prompts.busy());
}

TEST_F(Yllapito, InPlaceRebuildOfADamagedFileKeepsEveryReadableRowAndTheOriginal)
{
    // The second table is undamaged; it shows that a bad row in one table does not stop the others
    // from being copied.
    QStringList lauseet{"CREATE TABLE Kortit (Nro LONG, Nimi TEXT (50), Muistio MEMO)",
                        "CREATE TABLE Ostolaskut (Nimi TEXT (50))", "INSERT INTO Ostolaskut VALUES ('lasku')"};
    for (int i = 1; i <= 10; ++i) {
        // Only row 5 gets a long text. The 12000 letters before the marker push it out of the
        // row's own page into the overflow chain, and the 20000 after it make the chain go on past
        // the marker's page, so there is a link to break.
        const QString muistio = i == 5 ? QString(12000, 'a') + "VAURIOKOHTA" + QString(20000, 'b') : QString("rivi");
        lauseet << QStringLiteral("INSERT INTO Kortit VALUES (%1, 'nimi %1', '%2')").arg(i).arg(muistio);
    }
    suorita(kanta(), lauseet);
    vahingoitaRivi(kanta(), "VAURIOKOHTA");
    // Taken after the damage, because the backup must equal the file as the rebuild found it.
    const QByteArray vahingoittunut = readBytes(kanta());

    se_PelastaTietokantaPaikallaan(kanta());

    EXPECT_TRUE(prompts.problems.isEmpty());
    // Rows 6 to 10 come after the broken one, so the copy has to carry on past a failed read, not
    // stop there.
    EXPECT_EQ(databaseRows(kanta(), "SELECT Nro FROM Kortit"),
              (QStringList{"1", "2", "3", "4", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(databaseRows(kanta(), "SELECT Nimi FROM Ostolaskut"), QStringList{"lasku"});
    ASSERT_EQ(prompts.messages.size(), 1);
    // The loss is reported per table with its number of rows, here the one row of Kortit.
    EXPECT_TRUE(prompts.messages[0].text.endsWith("Kortit: 1 riviä"));
    EXPECT_EQ(readBytes(kanta() + ".1.bak"), vahingoittunut);
    // Hidden files are listed too, so a temporary file left behind would show up next to the
    // database and its backup.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QFileInfo(kanta()).fileName(), QFileInfo(kanta()).fileName() + ".1.bak"}));
}

TEST_F(Yllapito, FailedInPlaceRebuildLeavesTheDatabaseAsItWas)
{
    // Declared before the call, as a reported problem is the expected result here.
    expectProblemReports();
    // A page of z's has no SQLite header, so the rebuild fails on the source itself.
    writeBytes(kanta(), QByteArray(4096, 'z'));
    se_PelastaTietokantaPaikallaan(kanta());
    EXPECT_EQ(prompts.problems.size(), 1);
    // The bytes are compared, not just the existence of the file: a failed rebuild may not have
    // swapped or touched it.
    EXPECT_EQ(readBytes(kanta()), QByteArray(4096, 'z'));
    // Beside the database only the error log of the problem reported.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QFileInfo(kanta()).fileName(), QStringLiteral("virhelog.txt")}));
}

// ---- deleting a company ----------------------------------------------------------------------

TEST_F(Yllapito, CompanyFolderGoesOnlyAfterBothQuestions)
{
    // vastaukset holds the answers in the order asked, and its length is also the number of
    // questions expected. A %1 in viimeinen stands for the folder's path.
    const struct {
        const char* nimi;
        QList<int> vastaukset;
        bool alikansio;
        bool poistettu;
        QString viimeinen;  // the last box
    } tapaukset[] = {
        {"no at first", {ui::vbNo}, false, false, "Ei poistettu"},
        {"no at second", {ui::vbYes, ui::vbNo}, false, false, "Ei poistettu"},
        {"yes to both", {ui::vbYes, ui::vbYes}, false, true, "Yrityksen Firma Oy hakemisto %1 poistettu !"},
        {"subfolder",
         {ui::vbYes, ui::vbYes},
         true,
         false,
         "Yrityksen Firma Oy hakemisto %1 poistaminen ei onnistunut !"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        const QString kansio = rootPath("firma1");
        // The folder is made afresh for each case, since the one before may have deleted it or
        // left it partly emptied.
        QDir(kansio).removeRecursively();
        QDir().mkpath(kansio);
        writeBytes(kansio + "/perus.oma", "txtNimi = Firma Oy\r\n");
        writeBytes(kansio + "/firma1.kvo", "x");
        // A subfolder makes the last step fail: the files of the company go, but the folder is not
        // empty and stays.
        if (t.alikansio) QDir().mkpath(kansio + "/arkisto");
        prompts.messages.clear();
        for (int vastaus : t.vastaukset) prompts.answer(vastaus);

        se_PoistaYritys("Firma Oy", kansio);

        EXPECT_EQ(QFileInfo::exists(kansio), !t.poistettu);
        // The size is tested first, so the case with a single answer never reads a second one.
        const bool molemmat = t.vastaukset.size() == 2 && t.vastaukset[1] == ui::vbYes;
        // The files go after two yes answers whether or not the folder itself can be removed,
        // which is why this check does not follow poistettu.
        EXPECT_EQ(QFile::exists(kansio + "/perus.oma"), !molemmat);
        // One box per question plus the closing one: two boxes after a first no, three when both
        // questions were asked.
        ASSERT_EQ(prompts.messages.size(), t.vastaukset.size() + 1);
        // replace leaves the texts without %1 as they are, so one line serves all the cases.
        EXPECT_EQ(prompts.messages.last().text, QString(t.viimeinen).replace("%1", kansio));
        EXPECT_EQ(prompts.messages[0].title, "POISTETAAN 'Firma Oy' KANSIO " + kansio);
        EXPECT_EQ(prompts.messages[0].text, "Poistetaan yrityksen \nFirma Oy\naineisto hakemistosta " + kansio + "\n");
        EXPECT_EQ(prompts.messages[0].defaultButton(), 2);
    }
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// Inside the company is having its ledger open, in this program or on another workstation.
TEST_F(Yllapito, ACompanyWhoseLedgerIsOpenHereOrElsewhereIsNotDeleted)
{
    // A short wait for locks keeps the refused deletions from slowing the test.
    os::setFileLockWait(std::chrono::milliseconds(200));
    const QString kansio = rootPath("firma1");
    QDir().mkpath(kansio);
    writeBytes(kansio + "/perus.oma", "txtNimi = Firma Oy\r\n");
    // Makes a real database and closes it at once, so that the only open handle is the one each
    // pass takes below.
    jet::Database::create(kansio + "/firma1.kvo").close();
    writeBytes(kansio + "/muistio.txt", "x");
    for (const bool toisella : {false, true}) {
        SCOPED_TRACE(toisella ? "on another workstation" : "here");
        // Declared outside the branch so that the ledger stays open during the deletion; it closes
        // at the end of the pass, before the next one starts.
        std::optional<jet::Database> avoin;
        StartedWorkstation toinen;
        if (toisella) {
            toinen.start([&toinen, kanta = kansio + "/firma1.kvo"] {
                const jet::Database sisalla = jet::Database::open(onTestsDataRoot(kanta));
                // The first meeting tells the test that the ledger is open; the second keeps it
                // open until the checks are done. With one meeting the other side could finish and
                // close before the deletion had looked.
                toinen.meet();
                toinen.meet();
                return true;
            });
            toinen.meet();
        } else {
            avoin = jet::Database::open(kansio + "/firma1.kvo");
        }
        prompts.answer(ui::vbYes);
        prompts.answer(ui::vbYes);

        se_PoistaYritys("Firma Oy", kansio);

        ASSERT_EQ(prompts.problems.size(), 1);
        // Error 70 is Visual Basic's "Permission denied".
        EXPECT_TRUE(prompts.problems[0].message.contains("(virhe 70)"));
        // muistio.txt was open nowhere, yet it must remain too: the refusal has to come before the
        // first file is deleted.
        EXPECT_EQ(QDir(kansio).entryList(QDir::Files, QDir::Name),
                  QStringList({"firma1.kvo", "muistio.txt", "perus.oma"}));
        // Emptied so that the next pass can again expect exactly one problem.
        prompts.problems.clear();
        if (!toisella) continue;
        // Lets the other workstation past its second meeting, so that it closes the ledger and
        // ends.
        toinen.meet();
        EXPECT_TRUE(toinen.endedWell());
    }
}

// A program of another kind (a user's own SQLite tool) is in a write transaction on a database of
// the company, the ledger or the register. The deletion waits for it as long as the layer waits for
// a lock: one that stays in keeps the whole company, journal and all, with the error naming its file,
// and its commit lands; one that commits meanwhile lets the company go.
TEST_F(Yllapito, ACompanyAnotherSqliteClientIsWritingInIsNotDeleted)
{
    if (!SqliteShell::installed()) GTEST_SKIP() << "SQLite's shell sqlite3 is not installed";
    os::setFileLockWait(std::chrono::milliseconds(200));
    const QString kansio = rootPath("firma1");
    // The ledger and the register are each tried with a writer that stays in; the last case has
    // the writer commit during the wait. It must come last, as it removes the company.
    const struct {
        const char* tiedosto;
        bool sitoo;
    } tapaukset[] = {{"firma1.kvo", false}, {"myyja.qmk", false}, {"myyja.qmk", true}};
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(std::string(t.tiedosto) + (t.sitoo ? ", commits while the deletion waits" : ", stays in"));
        QDir().mkpath(kansio);
        writeBytes(kansio + "/perus.oma", "txtNimi = Firma Oy\r\n");
        // Only missing databases are made. The passes where the deletion is refused leave theirs
        // behind, and these are used again.
        for (const char* nimi : {"firma1.kvo", "myyja.qmk"})
            if (!QFile::exists(kansio + "/" + nimi)) suorita(kansio + "/" + nimi, {"CREATE TABLE Rivit (Nro LONG)"});
        const QString kirjoitettu = kansio + "/" + t.tiedosto;
        SqliteShell toinen(kirjoitettu);
        // BEGIN IMMEDIATE takes the write lock at once instead of at the first change. IF NOT
        // EXISTS is needed because myyja.qmk is used twice, and the table committed in the first
        // of those passes is still there in the second.
        ASSERT_TRUE(toinen.run("BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS Omat (Nimi TEXT); "
                               "INSERT INTO Omat VALUES ('asiakkaan');"));
        bool odotti = false;
        // The hook runs when the deletion is about to wait for a lock. It records that a wait took
        // place and, in the committing case, ends the other transaction right there, so the order
        // of events does not depend on timing.
        os::FileLock::beforeWaiting() = [&](const QString&) {
            odotti = true;
            if (t.sitoo) {
                EXPECT_TRUE(toinen.run("COMMIT;"));
            }
        };
        prompts.answer(ui::vbYes);
        prompts.answer(ui::vbYes);

        se_PoistaYritys("Firma Oy", kansio);

        // The hook refers to toinen and odotti, which live only for this pass, so it is taken away
        // before they go.
        os::FileLock::beforeWaiting() = {};
        // Without this a deletion that never looked at the lock would pass the committing case.
        EXPECT_TRUE(odotti);
        if (t.sitoo) {
            EXPECT_TRUE(prompts.problems.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(kansio));
            continue;
        }
        ASSERT_EQ(prompts.problems.size(), 1);
        EXPECT_TRUE(prompts.problems[0].message.contains("(virhe 70)"));
        EXPECT_TRUE(prompts.problems[0].message.contains(kirjoitettu)) << prompts.problems[0].message.toStdString();
        // section('/', -1) is the bare file name, so a writer in firma1.kvo adds
        // firma1.kvo-journal. That journal belongs to the open transaction and must survive for
        // the commit below.
        QStringList jaljella{"firma1.kvo", "myyja.qmk", "perus.oma", kirjoitettu.section('/', -1) + "-journal"};
        // Sorted to match the listing by name, as the journal was appended last.
        jaljella.sort();
        EXPECT_EQ(QDir(kansio).entryList(QDir::Files, QDir::Name), jaljella);
        // The refused deletion may not have disturbed the other program: its transaction still
        // commits, and the row is there afterwards.
        EXPECT_TRUE(toinen.run("COMMIT;"));
        EXPECT_EQ(databaseRows(kirjoitettu, "SELECT Nimi FROM Omat"), QStringList{"asiakkaan"});
        prompts.problems.clear();
    }
}

// Another user is inside the company with a file this user may not open to look for the programs
// inside (made under umask 077): it may be in use, and the company is not deleted.
TEST_F(Yllapito, ACompanyWithAFileThisUserCannotLookAtIsNotDeleted)
{
    if (const std::optional<QString> why = Account::unavailable()) GTEST_SKIP() << why->toStdString();
    os::setFileLockWait(std::chrono::milliseconds(200));
    // The last member lists the account's extra groups; 47041 is the group that the folders are
    // given below.
    const Account poistaja{47042, 47042, {47041}};
    const QString kansio = rootPath("firma1");
    QDir().mkpath(kansio);
    // Both folders go to the shared group with mode 02770: the group may enter, list and delete,
    // and the set-group-ID bit hands the group on to new files. The other account thus has the
    // right to delete here, and only the file's use can stop it.
    for (const QString& yhteinen : {rootPath(), kansio}) {
        (void)!::chown(QFile::encodeName(yhteinen).constData(), 0, poistaja.groups.front());
        (void)!::chmod(QFile::encodeName(yhteinen).constData(), 02770);
    }
    suorita(kansio + "/firma1.kvo", {"CREATE TABLE Ostolaskut (Nro LONG)"});
    (void)!::chmod(QFile::encodeName(kansio + "/firma1.kvo").constData(), 0660);
    // With umask 077 the new file gets no rights for group or others. The mask belongs to the
    // whole process, so it is put back straight after the file is made.
    const mode_t umaskEnnen = ::umask(077);
    jet::Database aikaleima = jet::Database::create(kansio + "/aikleima.oma");
    ::umask(umaskEnnen);
    // aikaleima stays open until the end of the test, so the file really is in use during the
    // deletion.
    aikaleima.execute("CREATE TABLE Leimat (Hetki DOUBLE)");

    StartedWorkstation toinen;
    toinen.start(
        [this, kansio] {
            // The answers are queued inside the function because the deletion asks its questions
            // there, under the other account.
            prompts.answer(ui::vbYes);
            prompts.answer(ui::vbYes);
            se_PoistaYritys("Firma Oy", onTestsDataRoot(kansio));
            EXPECT_EQ(prompts.problems.size(), 1);
            // The problem must name the file that could not be examined; the result reaches the
            // test through endedWell.
            return prompts.problems.size() == 1 && prompts.problems[0].message.contains("aikleima.oma");
        },
        poistaja);
    EXPECT_TRUE(toinen.endedWell());
    EXPECT_EQ(QDir(kansio).entryList(QDir::Files, QDir::Name), QStringList({"aikleima.oma", "firma1.kvo"}));
}

TEST_F(Yllapito, OnlyACompanyFolderOfTheDataRootCanBeDeleted)
{
    QDir(root.path()).mkpath("muu/firma2");
    QDir(root.path()).mkpath("vieras");
    writeBytes(rootPath("vieras/tarkea.txt"), "x");
    // The link sits in the data root itself, so its place is right for a company; what rules it
    // out is that it is a link.
    QFile::link(rootPath("vieras"), rootPath("linkki"));
    QDir(root.path()).mkpath("firma_3");
    // The cases are a path too short to be a folder, one level too deep, a link, a name that is
    // not a company's, and the data root itself. The first has a message of its own.
    const struct {
        const char* nimi;
        QString kansio;
        const char* laatikko;
    } tapaukset[] = {
        {"short", "c:\\x", "hakemisto 'c:\\x' tyhjä, ei poisteta"},
        {"deeper", rootPath("muu/firma2"), "' ei ole yrityksen kansio, ei poisteta"},
        {"link", rootPath("linkki"), "' ei ole yrityksen kansio, ei poisteta"},
        {"name", rootPath("firma_3"), "' ei ole yrityksen kansio, ei poisteta"},
        {"data root", gJuurenPolku, "' ei ole yrityksen kansio, ei poisteta"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        prompts.messages.clear();
        se_PoistaYritys("Firma", t.kansio);
        // A single box means that the refusal came before any question was asked; no answers are
        // queued here either.
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_TRUE(prompts.messages[0].text.endsWith(t.laatikko));
    }
    EXPECT_TRUE(QFile::exists(rootPath("vieras/tarkea.txt")));
    EXPECT_TRUE(QFileInfo(rootPath("muu/firma2")).isDir());
}

namespace {

// Answers every question yes, and runs a change of the folders at the second one.
class KeskenMuuttuva : public ui::ScriptedPrompts {
public:
    explicit KeskenMuuttuva(std::function<void()> muutos) : muutos_(std::move(muutos)) {}
    int message(const ui::Message& viesti) override
    {
        // The change is made while the second question is being answered, after any check done
        // before the questions and before the deletion. The box that follows is number three, so
        // the change runs once.
        if (++kysytty_ == 2) muutos_();
        answer(ui::vbYes);
        return ScriptedPrompts::message(viesti);
    }

private:
    std::function<void()> muutos_;
    int kysytty_ = 0;
};

}  // namespace

// A path through a link that points out of the data root, or a company folder swapped for a
// link while the questions are open: the folder is looked at again after them, as the file
// system resolves it, and nothing outside the data root goes.
TEST_F(Yllapito, DeletionTakesNothingOutsideTheDataRoot)
{
    // A folder of its own, outside the data root, holding the files that must survive.
    QTemporaryDir ulko;
    QDir(ulko.path()).mkpath("sisa");
    QDir(ulko.path()).mkpath("UHRI");
    writeBytes(ulko.path() + "/UHRI/tarkea.txt", "x");
    writeBytes(ulko.path() + "/sisa/tarkea.txt", "x");
    QFile::link(ulko.path() + "/sisa", rootPath("linkki"));
    const QString kansio = rootPath("firma1");
    QDir().mkpath(kansio);
    writeBytes(kansio + "/perus.oma", "x");
    // Shortened as text, linkki/../UHRI would be UHRI right under the data root. The file system
    // instead follows the link to sisa and goes up from there, landing in the outside UHRI. The
    // second case starts as a proper company folder and becomes a link between the questions.
    const struct {
        const char* nimi;
        QString kansio;
        std::function<void()> muutos;
    } tapaukset[] = {
        {"through a link and up", rootPath("linkki/../UHRI"), [] {}},
        {"swapped for a link", kansio,
         [&] {
             QDir(kansio).removeRecursively();
             QFile::link(ulko.path() + "/sisa", kansio);
         }},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        // Takes the questions of this pass, so the boxes are read from vastaaja and not from the
        // fixture's prompts.
        KeskenMuuttuva vastaaja(t.muutos);
        se_PoistaYritys("Firma", t.kansio);
        // Two questions and the refusal: the folder passed the first look and was stopped by the
        // one after the answers.
        ASSERT_EQ(vastaaja.messages.size(), 3);
        EXPECT_TRUE(vastaaja.messages[2].text.endsWith("' ei ole yrityksen kansio, ei poisteta"));
    }
    EXPECT_TRUE(QFile::exists(ulko.path() + "/UHRI/tarkea.txt"));
    EXPECT_TRUE(QFile::exists(ulko.path() + "/sisa/tarkea.txt"));
    // The link put in the folder's place is left alone as well, not just what it points to.
    EXPECT_TRUE(QFileInfo(kansio).isSymLink());
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// The path may end in a slash. A folder with something in it, a missing one and a relative path
// all give false, with nothing removed.
TEST_F(Yllapito, FolderRemovalTakesOnlyAnEmptyFolder)
{
    QDir(root.path()).mkpath("tyhja");
    QDir(root.path()).mkpath("taysi/ali");
    EXPECT_TRUE(fe_PoistaHakemisto(rootPath("tyhja") + "/"));
    EXPECT_FALSE(QFileInfo::exists(rootPath("tyhja")));
    EXPECT_FALSE(fe_PoistaHakemisto(rootPath("taysi")));
    EXPECT_FALSE(fe_PoistaHakemisto(rootPath("puuttuu")));
    EXPECT_FALSE(fe_PoistaHakemisto("suhteellinen"));
}

// ---- whole-table changes ---------------------------------------------------------------------

TEST_F(Yllapito, NegativeAmountsMoveToTheOtherSide)
{
    // One row for each kind of amount: negative with a Null side, zero, Null, positive and
    // negative with both sides filled.
    suorita(kanta(),
            {"CREATE TABLE Viennit (Summa DOUBLE, Debet TEXT (20), Kredit TEXT (20))",
             "INSERT INTO Viennit VALUES (-100, '4000', Null)", "INSERT INTO Viennit VALUES (0, '1', '2')",
             "INSERT INTO Viennit VALUES (Null, '3', '4')", "INSERT INTO Viennit VALUES (25.5, '5', '6')",
             "INSERT INTO Viennit VALUES (-7.25, '7', '8')"});
    {
        // The inner block ends the recordset and the database before the rows are read back.
        jet::Database tietokanta = jet::Database::open(kanta());
        const auto rs = tietokanta.openRecordset("Viennit");
        se_RsKaannaDKJosSummaNeg(*rs);
        EXPECT_TRUE(rs->eof());
    }
    // A negative amount turns positive and its sides change places: -7.25|7|8 becomes 7.25|8|7.
    // The Null Kredit of the first row arrives in Debet as empty text, not as <null>. Zero, Null
    // and positive rows keep their sides.
    EXPECT_EQ(databaseRows(kanta(), "SELECT * FROM Viennit"),
              (QStringList{"100||4000", "0|1|2", "<null>|3|4", "25.5|5|6", "7.25|8|7"}));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Yllapito, ReplaceSetsTheNewValueWhereTheOldOneIs)
{
    expectProblemReports();
    // The rows hold an ordinary value, an empty or zero one, and Null, so that each case shows
    // which of the three the old value matches.
    const QStringList alku{"CREATE TABLE Kortit (Nimi TEXT (50), Summa DOUBLE, Pvm DATETIME, Kpl LONG)",
                           "INSERT INTO Kortit VALUES ('O''Brien', 1234.5, #3/5/2024#, 3)",
                           "INSERT INTO Kortit VALUES ('', 0, #3/6/2024#, 4)",
                           "INSERT INTO Kortit VALUES (Null, Null, Null, Null)"};
    using Muutos = void (*)(const QString&, const QString&, const QString&, const QString&, const QString&);
    // Old and new values are given as the user types them: "1 234,50" must find 1234.5, and
    // 5.3.2024 is the day written #3/5/2024# in the SQL. An empty old value matches Null and also
    // empty text or zero, but a whole number only when Null. An empty new amount writes Null.
    const struct {
        const char* nimi;
        Muutos muutos;
        const char* kentta;
        QString vanha;
        QString uusi;
        QStringList tulos;  // the changed field's column
    } tapaukset[] = {
        {"text with apostrophes", se_RsMuutaString, "Nimi", "o'brien", "D'Arcy", {"D'Arcy", "", "<null>"}},
        {"empty text also fills nulls", se_RsMuutaString, "Nimi", "", "tyhjä", {"O'Brien", "tyhjä", "tyhjä"}},
        {"typed amount", se_RsMuutaDouble, "Summa", "1 234,50", "", {"<null>", "0", "<null>"}},
        {"empty amount is zero or null", se_RsMuutaDouble, "Summa", "", "5", {"1234.5", "5", "5"}},
        {"whole number", se_RsMuutaInteger, "Kpl", "3", "30", {"30", "4", "<null>"}},
        {"empty whole number is null", se_RsMuutaInteger, "Kpl", "", "1", {"3", "4", "1"}},
        {"date", se_RsMuutaDate, "Pvm", "5.3.2024", "1.1.2025", {"1.1.2025", "6.3.2024", "<null>"}},
        {"no number", se_RsMuutaDouble, "Summa", "abc", "1", {"1234.5", "0", "<null>"}},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        // Starts from a new file, as the previous case changed its rows.
        QFile::remove(kanta());
        suorita(kanta(), alku);
        prompts.problems.clear();
        // The table is called Kortit; the lower-case name checks that case does not matter.
        t.muutos(kanta(), "kortit", t.kentta, t.vanha, t.uusi);
        EXPECT_EQ(databaseRows(kanta(), QStringLiteral("SELECT %1 FROM Kortit").arg(t.kentta)), t.tulos);
        // Only the text that is no number reports a problem, and the expected column shows that it
        // changes no row.
        EXPECT_EQ(prompts.problems.size(), QString(t.nimi) == "no number" ? 1 : 0);
    }
}

TEST_F(Yllapito, CounterFieldsAreTheOnesWithAttributes49)
{
    EXPECT_TRUE(fe_OnkoAutonumerokentta(49));
    // The whole value is compared, not single bits: 113 is 49 + 64 and so has all the bits of 49,
    // yet it is no counter; 17 and 48 have only some of them.
    for (int muu : {0, 17, 48, 50, 113}) EXPECT_FALSE(fe_OnkoAutonumerokentta(muu)) << muu;
    suorita(kanta(), {"CREATE TABLE T (Nro COUNTER, Luku LONG)"});
    jet::Database tietokanta = jet::Database::open(kanta());
    const auto rs = tietokanta.openRecordset("T");
    // The same test on attributes from a real recordset: field 0 is the COUNTER, field 1 a plain
    // LONG.
    EXPECT_TRUE(fe_OnkoAutonumerokentta(rs->fieldAttributes(0)));
    EXPECT_FALSE(fe_OnkoAutonumerokentta(rs->fieldAttributes(1)));
}
