#include "core/tyokansio.h"

#include "core/globals.h"
#include "platform/os/runlock.h"
#include "platform/vb/error.h"
#include "support/neighbours.h"
#include "support/saved_variables.h"
#include "support/testenv.h"
#include "support/workstations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>

namespace {

// The folder for temporary files, a folder of the test's own (in a hidden folder of the data root,
// not in a company's).
class Tyokansio : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        QDir(root.path()).mkpath(QStringLiteral(".tyoasema/temp"));
        qputenv("TEMP", temp().toUtf8());
    }

    QString temp(const QString& relative = {}) const { return rootPath(QStringLiteral(".tyoasema/temp/") + relative); }

    QStringList tyokansiot() const
    {
        return QDir(temp()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    const SavedVariables variables_{"TEMP", "TMP", "TMPDIR"};
};

}  // namespace

// A run that a kill ended leaves its work folder behind; the next run's first work folder takes
// it away, and nothing else: not the folder of a run still at work, nor a folder of another's
// making whose name only looks like one, whatever it holds, a lock file of the same name among it.
TEST_F(Tyokansio, TheNextRunRemovesTheWorkFoldersOfKilledRunsOnly)
{
    StartedWorkstation tapettu;
    if (playingSecondWorkstation("tapettu")) {
        ajonTyokansio();
        std::raise(SIGKILL);
    }
    tapettu.start("tapettu");
    EXPECT_TRUE(tapettu.killedInRole());
    ASSERT_EQ(tyokansiot().size(), 1);
    const QString tapetunKansio = tyokansiot().first();
    const std::unique_ptr<os::WorkFolder> kaynnissa = uusiTyokansio();
    using Kind = Neighbour::Kind;
    const Neighbours kayttajan(temp(), {{QStringLiteral("ostoreskontra-kopiot"), Kind::Folder},
                                        {QStringLiteral("ostoreskontra-Linkki"), Kind::Link},
                                        {QStringLiteral("Ostoreskontra-Abc123"), Kind::Folder},
                                        {QStringLiteral("ostoreskontra-Abc12"), Kind::Folder}});
    // The user's own, of the very form: empty, with a lock file nobody holds, with one that holds
    // something else than the program's mark.
    const QStringList samaMuoto{QStringLiteral("ostoreskontra-vanhat"), QStringLiteral("ostoreskontra-backup"),
                                QStringLiteral("ostoreskontra-muuta")};
    for (const QString& nimi : samaMuoto) QDir(temp()).mkpath(nimi);
    writeBytes(temp(QStringLiteral("ostoreskontra-backup/.kaytossa")), {});
    writeBytes(temp(QStringLiteral("ostoreskontra-backup/kirjanpito.kvo")), "käyttäjän varmuuskopio");
    writeBytes(temp(QStringLiteral("ostoreskontra-muuta/.kaytossa")), "ostoreskontra\n");

    const QString oma = QFileInfo(QDir::cleanPath(ajonTyokansio())).fileName();

    QStringList jaljella = samaMuoto + QStringList{oma, QFileInfo(kaynnissa->path()).fileName(),
                                                   QStringLiteral("ostoreskontra-kopiot"), QStringLiteral("Ostoreskontra-Abc123"),
                                                   QStringLiteral("ostoreskontra-Abc12")};
    jaljella.sort();
    EXPECT_FALSE(jaljella.contains(tapetunKansio));
    EXPECT_EQ(tyokansiot(), jaljella);
    EXPECT_EQ(kayttajan.changed(), QStringList());
    EXPECT_EQ(readBytes(temp(QStringLiteral("ostoreskontra-backup/kirjanpito.kvo"))), "käyttäjän varmuuskopio");
    EXPECT_EQ(QDir(temp(QStringLiteral("ostoreskontra-vanhat"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

// Where no folder for temporary files can be used, the user is told which folders were tried and
// what is wrong with each, not merely that a path was not found.
TEST_F(Tyokansio, AnUnusableFolderForTemporaryFilesIsNamedWithWhatIsWrong)
{
    qputenv("TEMP", rootPath(QStringLiteral("ei-ole")).toUtf8());
    qunsetenv("TMP");
    qputenv("TMPDIR", QDir::cleanPath(gJuurenPolku).toUtf8());
    try {
        uusiTyokansio();
        ADD_FAILURE() << "a work folder was made";
    } catch (const vb::Error& virhe) {
        EXPECT_EQ(virhe.number(), 76);
        EXPECT_EQ(virhe.description(),
                  QStringLiteral("Tilapäistiedostojen kansiota ei voi käyttää (TEMP = %1: kansiota ei ole; TMPDIR = %2: "
                                 "on ohjelman tietojen kansio)")
                      .arg(rootPath(QStringLiteral("ei-ole")), QDir::cleanPath(gJuurenPolku)));
    }
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral(".tyoasema")});
}

namespace {

// Set in the program the test below starts again.
constexpr char startedToExit[] = "OSTORESKONTRA_TYOKANSIO_ENSIN";

}  // namespace

// A run whose first work of the platform is its work folder ends as a program ends: the folder
// goes at the exit with what the platform knows of it, and nothing of the platform that the folder
// needs then is gone before it (the sanitizers' run checks every access).
TEST(TyokansioLopussa, ARunThatMakesItsWorkFolderFirstExitsCleanly)
{
    if (qEnvironmentVariableIsSet(startedToExit)) {
        ajonTyokansio();
        std::exit(0);
    }
    QTemporaryDir temporaryFiles;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TEMP"), temporaryFiles.path());
    environment.insert(QString::fromLatin1(startedToExit), QStringLiteral("1"));
    QProcess started;
    started.setProcessEnvironment(environment);
    started.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=TyokansioLopussa.ARunThatMakesItsWorkFolderFirstExitsCleanly")});
    ASSERT_TRUE(started.waitForFinished(120'000));
    EXPECT_EQ(started.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(started.exitCode(), 0) << started.readAllStandardError().toStdString();
    EXPECT_EQ(QDir(temporaryFiles.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}
