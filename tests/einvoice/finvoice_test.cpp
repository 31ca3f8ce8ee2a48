#include "einvoice/finvoice.h"

#include "core/asetukset.h"
#include "platform/os/files.h"
#include "platform/jet/transaction.h"
#include "platform/os/lockedfile.h"
#include "register/kortisto_fixture.h"
#include "support/workstations.h"

#include <QFile>

#include <csignal>
#include <filesystem>
#include <utility>

namespace {

class Paivitys : public KortistoTesti {
protected:
    // An older register with two sellers, a saved subset table and a left-over "zzRajattu".
    void olderRegister(const QString& path, int fields)
    {
        registerFile(path, fields,
                     {{{"Nimi", "Alfa Oy"}, {"Numero", "1001"}, {"Vapaa5", "v5"}},
                      {{"Nimi", "Beeta Ky"}, {"Numero", "1002"}, {"Tili", "123456-785"}}});
        jet::Database kanta = jet::Database::open(path);
        kanta.execute("CREATE TABLE [Osa kortisto] (Nimi TEXT (255), Muistio1 MEMO)");
        kanta.execute("INSERT INTO [Osa kortisto] VALUES ('Alfa Oy', 'pitkä muistio')");
        kanta.createTable("zzRajattu", myyjienKentat().mid(0, fields));
    }

    QString registerPath() const { return companyFile("myyja.qmk"); }
};

TEST_F(Paivitys, OlderLayoutsAreRebuiltWithTheirValuesTablesAndABackup)
{
    for (const int fields : {22, 23, 34}) {
        SCOPED_TRACE(fields);
        for (const QString& old : QDir(kansio).entryList(QDir::Files)) QFile::remove(kansio + old);
        olderRegister(registerPath(), fields);
        const QByteArray before = readBytes(registerPath());

        LisaaKentatMyyjakortistoon();

        ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
        EXPECT_EQ(fieldNames(registerPath(), "Myyjät"), sellerFieldNames());
        EXPECT_EQ(databaseRows(registerPath(), "SELECT Nimi, Numero, Tili, Vapaa5, Maakoodi, IBAN, BIC FROM Myyjät"),
                  (QStringList{"Alfa Oy|1001|<null>|v5|<null>|<null>|<null>",
                               "Beeta Ky|1002|123456-785|<null>|<null>|<null>|<null>"}));
        EXPECT_EQ(tables(registerPath()), (QStringList{"Myyjät", "Osa kortisto", "zzRajattu"}));
        EXPECT_EQ(databaseRows(registerPath(), "SELECT * FROM [Osa kortisto]"), QStringList{"Alfa Oy|pitkä muistio"});
        const QList<jet::FieldDef> kept = jet::Database::open(registerPath()).fields("Osa kortisto");
        EXPECT_EQ(kept[0].size, 255);
        EXPECT_EQ(kept[1].type, jet::DaoType::Memo);
        EXPECT_EQ(fieldNames(registerPath(), "zzRajattu").size(), fields);
        EXPECT_EQ(readBytes(companyFile("myyja.001")), before);
    }
}

TEST_F(Paivitys, BackupTakesTheNextFreeNumber)
{
    olderRegister(registerPath(), 34);
    writeBytes(companyFile("myyja.001"), "1");
    writeBytes(companyFile("myyja.002"), "2");
    const QByteArray before = readBytes(registerPath());
    LisaaKentatMyyjakortistoon();
    EXPECT_EQ(readBytes(companyFile("myyja.003")), before);
    EXPECT_EQ(readBytes(companyFile("myyja.001")), QByteArray("1"));
}

TEST_F(Paivitys, CurrentRegisterIsLeftUntouchedWithoutBackup)
{
    olderRegister(registerPath(), 37);
    const QByteArray before = readBytes(registerPath());
    LisaaKentatMyyjakortistoon();
    EXPECT_TRUE(prompts.problems.isEmpty());
    EXPECT_EQ(readBytes(registerPath()), before);
    EXPECT_FALSE(QFile::exists(companyFile("myyja.001")));
}

TEST_F(Paivitys, FailureBeforeTheSwapLeavesTheRegisterAsItWas)
{
    // A field the current layout lacks cannot be copied.
    QList<jet::FieldDef> fields = myyjienKentat().mid(0, 33);
    fields.insert(5, jet::FieldDef{"Ylimääräinen", jet::DaoType::Text, 255});
    fields << myyjienKentat()[33];
    {
        jet::Database kanta = jet::Database::create(registerPath());
        kanta.createTable("Myyjät", fields);
        addRows(kanta, "Myyjät", {{{"Nimi", "Alfa Oy"}, {"Ylimääräinen", "x"}}});
    }
    const QByteArray before = readBytes(registerPath());
    LisaaKentatMyyjakortistoon();
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains("LisaaKentatMyyjakortistoon"));
    EXPECT_EQ(readBytes(registerPath()), before);
    EXPECT_EQ(readBytes(companyFile("myyja.001")), before);

    // The next entry starts again from a clean temporary file.
    prompts.problems.clear();
    QFile::remove(registerPath());
    olderRegister(registerPath(), 34);
    LisaaKentatMyyjakortistoon();
    EXPECT_TRUE(prompts.problems.isEmpty());
    EXPECT_EQ(fieldNames(registerPath(), "Myyjät").size(), 37);
}

// A widening killed after its backup leaves that backup beside the register; the next widening,
// which finishes, takes it as its own rather than making another, so kills do not pile copies up.
TEST_F(Paivitys, AKilledWideningsBackupServesTheNextOne)
{
    olderRegister(registerPath(), 34);
    const QByteArray before = readBytes(registerPath());
    StartedWorkstation tapettu;
    tapettu.start([] {
        // The first commit comes after the backup: the copying of the tables into the new file.
        jet::Transaction::afterCommit() = [](const QString&) { std::raise(SIGKILL); };
        LisaaKentatMyyjakortistoon();
        return true;
    });
    EXPECT_TRUE(tapettu.killedInRole());
    ASSERT_EQ(readBytes(companyFile("myyja.001")), before);
    ASSERT_EQ(readBytes(registerPath()), before);

    LisaaKentatMyyjakortistoon();

    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_EQ(fieldNames(registerPath(), "Myyjät"), sellerFieldNames());
    EXPECT_EQ(readBytes(companyFile("myyja.001")), before);
    EXPECT_FALSE(QFileInfo::exists(companyFile("myyja.002")));
}

// Two workstations enter the company at once and both find the older layout. The second comes to
// its update while the first is about to put its widened register in place: it waits for the
// first and then finds the update done. The register ends whole in the current layout with the one
// backup of the first, and neither user is shown a problem or told anything.
TEST_F(Paivitys, TwoWorkstationsUpdatingAtOnceLeaveTheRegisterWholeWithOneBackup)
{
    olderRegister(registerPath(), 34);
    const QByteArray before = readBytes(registerPath());
    StartedWorkstation toinen;
    if (playingSecondWorkstation("toinen")) {
        toinen.meet();
        bool odottaa = false;
        os::FileLock::beforeWaiting() = [&](const QString&) {
            if (!std::exchange(odottaa, true)) toinen.meet();
        };
        LisaaKentatMyyjakortistoon();
        EXPECT_TRUE(odottaa);
        EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
        EXPECT_TRUE(prompts.messages.isEmpty());
        return;
    }
    toinen.start("toinen");
    bool odotettu = false;
    os::beforePlacing() = [&](const QString& kohde) {
        if (QFileInfo(kohde).fileName() != QLatin1String("myyja.qmk") || std::exchange(odotettu, true)) return;
        toinen.meet();  // the second starts its update
        toinen.meet();  // and waits for this one
    };
    LisaaKentatMyyjakortistoon();
    ASSERT_TRUE(toinen.endedWell());

    EXPECT_TRUE(odotettu);
    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(fieldNames(registerPath(), "Myyjät"), sellerFieldNames());
    EXPECT_EQ(databaseRows(registerPath(), "SELECT Nimi, Numero FROM Myyjät"), (QStringList{"Alfa Oy|1001", "Beeta Ky|1002"}));
    EXPECT_EQ(tables(registerPath()), (QStringList{"Myyjät", "Osa kortisto", "zzRajattu"}));
    EXPECT_EQ(readBytes(companyFile("myyja.001")), before);
    EXPECT_FALSE(QFileInfo::exists(companyFile("myyja.002")));
}

// A seller entered on another workstation while this one builds the widened register keeps the
// older register in place, with the seller: the user is told plainly, and the next entry updates.
TEST_F(Paivitys, ASellerWrittenMeanwhileKeepsTheOlderRegisterAndTheUserIsTold)
{
    olderRegister(registerPath(), 34);
    bool kirjoitettu = false;
    os::beforePlacing() = [&](const QString& kohde) {
        if (QFileInfo(kohde).fileName() != QLatin1String("myyja.qmk") || std::exchange(kirjoitettu, true)) return;
        StartedWorkstation toinen;
        // Its long memo grows the file: a change seen whatever the resolution of file times.
        toinen.start([&] {
            jet::Database::open(onTestsDataRoot(registerPath()))
                .execute("INSERT INTO Myyjät (Nimi, Numero, Muistio1) VALUES ('Gamma Oy', '1003', ?)",
                         {QString(65536, u'm')});
            return true;
        });
        EXPECT_TRUE(toinen.endedWell());
    };
    LisaaKentatMyyjakortistoon();

    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("toinen työasema"))) << prompts.messages[0].text.toStdString();
    EXPECT_EQ(fieldNames(registerPath(), "Myyjät").size(), 34);
    EXPECT_EQ(databaseRows(registerPath(), "SELECT Nimi FROM Myyjät"), (QStringList{"Alfa Oy", "Beeta Ky", "Gamma Oy"}));

    LisaaKentatMyyjakortistoon();
    EXPECT_EQ(fieldNames(registerPath(), "Myyjät"), sellerFieldNames());
    EXPECT_EQ(databaseRows(registerPath(), "SELECT Nimi FROM Myyjät"), (QStringList{"Alfa Oy", "Beeta Ky", "Gamma Oy"}));
}

TEST_F(Paivitys, RegisterInUseElsewhereIsNotReplaced)
{
    expectProblemReports();
    olderRegister(registerPath(), 34);
    const QByteArray before = readBytes(registerPath());
    const jet::Database toinen = jet::Database::open(registerPath());
    LisaaKentatMyyjakortistoon();
    EXPECT_EQ(prompts.problems.size(), 1);
    EXPECT_EQ(readBytes(registerPath()), before);
}

TEST_F(Paivitys, MissingRegisterIsReportedAndEntryGoesOn)
{
    expectProblemReports();
    LisaaKentatMyyjakortistoon();
    EXPECT_EQ(prompts.problems.size(), 1);
}

TEST_F(Paivitys, RegisterNamedByThePathSettingInAFolderWithQuotesAndUmlauts)
{
    QDir(root.path()).mkpath("Matin 'kortit' äö");
    const QString path = root.path() + "/Matin 'kortit' äö/myyjä'.qmk";
    se_IniKirjoita(kansio + "mykort.oma", {}, "txtPolku", path);
    olderRegister(path, 23);
    LisaaKentatMyyjakortistoon();
    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_EQ(fieldNames(path, "Myyjät").size(), 37);
    EXPECT_TRUE(QFile::exists(root.path() + "/Matin 'kortit' äö/myyjä'.001"));
}

// A register on another file system, which mykort.oma names: no rename reaches it from the company
// folder, yet it is upgraded at the first entry, once, with one backup.
TEST_F(Paivitys, RegisterOnAnotherFileSystemIsUpgradedOnceWithOneBackup)
{
    const QString levy = root.path() + "/toinen levy";
    QDir().mkpath(levy);
    const QString path = levy + "/myyja.qmk";
    se_IniKirjoita(kansio + "mykort.oma", {}, "txtPolku", path);
    olderRegister(path, 34);
    os::setRename([](const QString& from, const QString& to) {
        std::error_code virhe = std::make_error_code(std::errc::cross_device_link);
        if (QFileInfo(from).absolutePath() == QFileInfo(to).absolutePath())
            std::filesystem::rename(from.toStdString(), to.toStdString(), virhe);
        return virhe;
    });
    for (int entry = 0; entry < 3; ++entry) LisaaKentatMyyjakortistoon();
    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_EQ(fieldNames(path, "Myyjät"), sellerFieldNames());
    EXPECT_EQ(databaseRows(path, "SELECT Nimi, Numero FROM Myyjät"), (QStringList{"Alfa Oy|1001", "Beeta Ky|1002"}));
    // Beside the register, only its one backup: the last turn of the update took its lock file away.
    EXPECT_EQ(QDir(levy).entryList(QDir::Files | QDir::Hidden), (QStringList{"myyja.001", "myyja.qmk"}));
}

}  // namespace
