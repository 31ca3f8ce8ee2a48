#include "shell/yritysluettelo.h"

#include "core/globals.h"
#include "core/tietokanta.h"
#include "core/tyokansio.h"
#include "platform/jet/ownnames.h"
#include "platform/jet/recordset.h"
#include "platform/os/lockedfile.h"
#include "platform/os/runlock.h"
#include "support/saved_variables.h"
#include "support/testenv.h"
#include "support/workstations.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <csignal>

namespace {

class RakennaYritysluettelo : public TestEnv {
protected:
    void yritys(const QString& kansio, const QByteArray& perus)
    {
        QDir(root.path()).mkpath(kansio);
        writeBytes(rootPath(kansio + "/perus.oma"), perus);
    }

    // A ledger of the folder with open, paid and unposted invoices of the given due dates.
    void reskontra(const QString& kansio, const QStringList& avoimet, const QStringList& muut)
    {
        const QString polku = rootPath(kansio + "/" + kansio + ".kvo");
        LuoTietokanta(polku);
        jet::Database kanta = jet::Database::open(polku);
        for (const QString& pvm : avoimet)
            kanta.execute("INSERT INTO Ostolaskut (Eräpäivä, Avoinna, Tila) VALUES ('" + pvm + "', 10, '1')");
        for (const QString& pvm : muut)
            kanta.execute("INSERT INTO Ostolaskut (Eräpäivä, Avoinna, Tila) VALUES ('" + pvm + "', 0, '1')");
    }

    QStringList rivit(Yritysluettelo& luettelo)
    {
        QStringList tulos;
        const auto rs = luettelo.kanta.openRecordset("SELECT * FROM Yritysluettelo", jet::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            tulos << rs->value(0).toString() + "|" + QDir(rs->value(1).toString()).dirName() + "|"
                    + rs->value(2).toString() + "|" + rs->value(3).toString();
        return tulos;
    }
};

}  // namespace

TEST_F(RakennaYritysluettelo, ListsEveryFolderWithItsOldestOpenDueDateAndConvertedCompaniesLast)
{
    yritys("aa", "txtNimi = \xD6ljy Oy\r\nlstRahayksikko = EURO\r\n");  // Windows-1252
    yritys("bb", "txtNimi = Ankka Oy\r\nlstRahayksikko = EURO\r\n");
    yritys("cc", "txtNimi = Aaro Oy\r\nlstRahayksikko = mk\r\n");
    writeBytes(rootPath("cc/muunnett.oma"), "TILA = valmis\r\n");
    QDir(root.path()).mkpath("tyhja");
    // Reserved for a euro copy under way, or left by a killed one: no company yet.
    QDir(root.path()).mkpath("ddeuro");
    QDir(root.path()).mkpath(".ddeuro.kesken");
    reskontra("bb", {"15.3.2024", "2.1.2024"}, {"1.1.2020"});
    reskontra("aa", {}, {"1.1.2020"});

    Yritysluettelo luettelo = rakennaYritysluettelo();

    EXPECT_EQ(luettelo.yrityksia, 4);
    EXPECT_EQ(rivit(luettelo),
              (QStringList{"Ankka Oy|bb|EURO|2.1.2024", "|tyhja||", "Öljy Oy|aa|EURO|", "Aaro Oy|cc|mk|"}));
    EXPECT_TRUE(QFileInfo::exists(ajonTyokansio() + "yrlu0000.tmp"));
}

TEST_F(RakennaYritysluettelo, AnUnreadableLedgerIsReportedAndItsCompanyStaysListed)
{
    yritys("aa", "txtNimi = Rikki Oy\r\n");
    writeBytes(rootPath("aa/aa.kvo"), QByteArray(4096, 'z'));

    Yritysluettelo luettelo = rakennaYritysluettelo();

    EXPECT_EQ(rivit(luettelo), QStringList{"Rikki Oy|aa||"});
    EXPECT_EQ(prompts.problems.size(), 1);
    prompts.problems.clear();
}

TEST_F(RakennaYritysluettelo, AHeldListDatabaseGivesTheNextNumber)
{
    yritys("aa", "txtNimi = Oy\r\n");
    Yritysluettelo ensimmainen = rakennaYritysluettelo();
    Yritysluettelo toinen = rakennaYritysluettelo();
    EXPECT_EQ(QFileInfo(toinen.kanta.path()).fileName(), "yrlu0001.tmp");
}

// Two programs starting together on one data root each build their list, the second while the
// first still shows its own: neither list's file is the other's, and both hold every company.
TEST_F(RakennaYritysluettelo, TwoProgramsBuildingTheListAtOnceEachKeepTheirOwn)
{
    yritys("aa", "txtNimi = Alfa Oy\r\n");
    yritys("bb", "txtNimi = Beta Oy\r\n");
    reskontra("bb", {"2.1.2024"}, {});
    const QStringList kaikki{"Alfa Oy|aa||", "Beta Oy|bb||2.1.2024"};

    StartedWorkstation toinen;
    toinen.start([&] {
        toinen.meet();
        Yritysluettelo oma = rakennaYritysluettelo();
        return rivit(oma) == kaikki && prompts.problems.isEmpty();
    });
    Yritysluettelo luettelo = rakennaYritysluettelo();
    const os::FileSeen tehty = os::lookAt(luettelo.kanta.path());
    toinen.meet();
    ASSERT_TRUE(toinen.endedWell());

    EXPECT_EQ(os::lookAt(luettelo.kanta.path()), tehty);
    EXPECT_EQ(rivit(luettelo), kaikki);
    EXPECT_TRUE(prompts.problems.isEmpty());
    EXPECT_TRUE(QDir(root.path()).entryList({"yrlu*"}).isEmpty());
}

namespace {

// Every entry under the folder, with what a file holds, as a sorted list of lines.
QStringList contentsOf(const QString& folder)
{
    QStringList lines;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        lines << QDir(folder).relativeFilePath(entry.filePath()) + u' '
                + (entry.isSymLink() ? QStringLiteral("link") : entry.isDir() ? QStringLiteral("folder")
                                                                               : QString::fromUtf8(readBytes(entry.filePath())));
    }
    lines.sort();
    return lines;
}

}  // namespace

// On an ordinary desktop TEMP and TMP are unset: the run works in the platform's folder for
// temporary files, and its start, company list and exit neither make nor remove anything in the
// home folder or the data root, also beside folders named as the program names its own.
TEST_F(RakennaYritysluettelo, ARunWithoutTempOrTmpLeavesHomeAndTheDataRootAsTheyWere)
{
    const SavedVariables ymparisto{"TEMP", "TMP", "TMPDIR", "HOME"};
    QTemporaryDir koti;
    QTemporaryDir tilapaiset;
    qunsetenv("TEMP");
    qunsetenv("TMP");
    qputenv("TMPDIR", QFile::encodeName(tilapaiset.path()));
    qputenv("HOME", QFile::encodeName(koti.path()));
    yritys("aa", "txtNimi = Alfa Oy\r\n");
    reskontra("aa", {"2.1.2024"}, {});
    for (const QString& kansio : {koti.path(), root.path()}) {
        QDir(kansio).mkpath(QStringLiteral("ostoreskontra-vanhat"));
        QDir(kansio).mkpath(QStringLiteral("ostoreskontra-backup"));
        writeBytes(kansio + QStringLiteral("/ostoreskontra-backup/.kaytossa"), {});
        writeBytes(kansio + QStringLiteral("/ostoreskontra-backup/aa.kvo"), "käyttäjän kopio");
    }
    const QStringList kotiEnnen = contentsOf(koti.path());
    const QStringList juuriEnnen = contentsOf(root.path());

    {
        Yritysluettelo luettelo = rakennaYritysluettelo();
        EXPECT_EQ(rivit(luettelo), (QStringList{"Alfa Oy|aa||2.1.2024", "|ostoreskontra-backup||", "|ostoreskontra-vanhat||"}));
        EXPECT_TRUE(QFileInfo(luettelo.kanta.path()).absolutePath().startsWith(tilapaiset.path()));
    }
    resetProgramState();

    EXPECT_EQ(contentsOf(koti.path()), kotiEnnen);
    EXPECT_EQ(contentsOf(root.path()), juuriEnnen);
    EXPECT_EQ(contentsOf(tilapaiset.path()), QStringList()) << "the run's work folder went with its exit";
}

// A database built beside its place in a folder of the run's own (a new ledger) whose run a kill
// ended after the placing leaves that folder in the company folder: the next company list, which
// sees the run ended, removes it. The folder of a run still at work and a user's folder of the same
// form without the program's mark stay.
TEST_F(RakennaYritysluettelo, TheListRemovesTheBuildFoldersOfKilledRunsBesideACompanysFiles)
{
    yritys("aa", "txtNimi = Alfa Oy\r\n");
    const QString kirjanpito = rootPath("aa/aa.kvo");
    StartedWorkstation tapettu;
    tapettu.start([&] {
        const std::unique_ptr<os::WorkFolder> kansio = jet::workFolderBeside(onTestsDataRoot(kirjanpito));
        std::raise(SIGKILL);
        return true;
    });
    EXPECT_TRUE(tapettu.killedInRole());
    const os::WorkFolder kaynnissa(rootPath("aa"), jet::besideForm(), "aa.kvo");
    QDir(rootPath("aa")).mkpath(".aa.kvo.uusi-Vanha1");
    const QStringList kansiot = QDir(rootPath("aa")).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    ASSERT_EQ(kansiot.size(), 3);

    const Yritysluettelo luettelo = rakennaYritysluettelo();

    QStringList jaavat{".aa.kvo.uusi-Vanha1", QFileInfo(kaynnissa.path()).fileName()};
    jaavat.sort();
    QStringList jaljella = QDir(rootPath("aa")).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    jaljella.sort();
    EXPECT_EQ(jaljella, jaavat);
}
