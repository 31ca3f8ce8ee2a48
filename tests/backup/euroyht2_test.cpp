#include "varmuus_fixture.h"

#include "support/hostile.h"

#include "platform/jet/maintenance.h"
#include "platform/lockwait.h"
#include "platform/os/files.h"
#include "platform/os/flushes.h"

#include <QFile>
#include <QProcess>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace {

class Kopiointi : public VarmuusTesti {
protected:
    QString source() const { return rootPath(QStringLiteral("abc")); }
    QString target() const { return rootPath(QStringLiteral("kohde/abc")); }

    void copy(Kopiointiajo& ajo, const QString& only = {})
    {
        se_LuoHaketKopTstot(ajo, source(), target(), only.isEmpty() ? QString() : source(), only,
                            QStringLiteral("kvo"));
    }
};

}  // namespace

TEST_F(Kopiointi, TreeIsCopiedOverOlderCopiesKeepingWhatOnlyTheTargetHas)
{
    put(QStringLiteral("abc/perus.oma"), "txtNimi = Abc Oy\r\n");
    put(QStringLiteral("abc/raportit/2024/kesa.txt"), "kesä");
    put(QStringLiteral("abc/raportit/tyhja/.gitkeep"), "");
    put(QStringLiteral("abc/.piilossa"), "ei kopioida");
    put(QStringLiteral("abc/.asetukset/salainen.oma"), "ei kopioida");
    put(QStringLiteral("muualla/iso.bin"), "ei kopioida");
    ASSERT_TRUE(QFile::link(rootPath(QStringLiteral("muualla")), rootPath(QStringLiteral("abc/linkki"))));
    database(QStringLiteral("abc/abc.kvo"), 3);
    put(QStringLiteral("kohde/abc/perus.oma"), "vanha");
    put(QStringLiteral("kohde/abc/vain kohteessa.txt"), "jää");
    database(QStringLiteral("kohde/abc/abc.kvo"), 1);

    // No copy, the ledger over its older copy among them, takes its place before the copies are on
    // the disk, and the whole copy waits for the disk twice, whatever the number of its files: once
    // for the copies and once for their names. What is put together in a hidden work folder first
    // takes no place of a file yet.
    const qint64 flushes = os::flushesToDisk();
    QList<qint64> waitsBeforePlacing;
    os::beforePlacing() = [&](const QString& placed) {
        const QFileInfo file(placed);
        const bool hidden = file.fileName().startsWith(u'.') || QFileInfo(file.path()).fileName().startsWith(u'.');
        if (!hidden && !file.fileName().endsWith(QStringLiteral(".osittainen")))
            waitsBeforePlacing << os::flushesToDisk() - flushes;
    };
    Kopiointiajo ajo;
    copy(ajo);
    ajo.lopeta();
    os::beforePlacing() = {};
    EXPECT_FALSE(waitsBeforePlacing.isEmpty());
    EXPECT_EQ(waitsBeforePlacing, QList<qint64>(waitsBeforePlacing.size(), 1));
    EXPECT_EQ(os::flushesToDisk() - flushes, 2);

    QMap<QString, QByteArray> expected = tree(source());
    expected.insert(QStringLiteral("vain kohteessa.txt"), "jää");
    EXPECT_EQ(tree(target()), expected);
    EXPECT_TRUE(QFileInfo(target() + QStringLiteral("/raportit/tyhja")).isDir());
    EXPECT_FALSE(QFileInfo::exists(target() + QStringLiteral("/.piilossa")));
    EXPECT_FALSE(QFileInfo::exists(target() + QStringLiteral("/.asetukset")));
    EXPECT_FALSE(QFileInfo::exists(target() + QStringLiteral("/linkki")));
    EXPECT_EQ(ajo.jaljella(), 0);
    EXPECT_TRUE(naytetyt.isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(Kopiointi, MissingSourceLeavesAnEmptyTargetFolder)
{
    Kopiointiajo ajo;
    copy(ajo);
    ajo.lopeta();
    EXPECT_TRUE(QFileInfo(target()).isDir());
    EXPECT_TRUE(tree(target()).isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(Kopiointi, OnlyTheChosenLedgerOfTheTopFolderIsCopied)
{
    database(QStringLiteral("abc/abc.kvo"), 2);
    database(QStringLiteral("abc/vanha.kvo"), 1);
    put(QStringLiteral("abc/VANHA2.KVO"), "vanha");
    put(QStringLiteral("abc/perus.oma"), "x");
    put(QStringLiteral("abc/kvo"), "nimi on pelkkä pääte");
    put(QStringLiteral("abc/arkisto/x.kvo"), "alempana kopioidaan");

    Kopiointiajo ajo;
    copy(ajo, QStringLiteral("ABC.kvo"));
    ajo.lopeta();

    EXPECT_EQ(tree(target()), without(tree(source()), {"vanha.kvo", "VANHA2.KVO", "kvo"}));
}

TEST_F(Kopiointi, DatabaseIsCopiedWithWhatItsLogHoldsAndWithoutItsSideFiles)
{
    database(QStringLiteral("abc/aikleima.oma"), 0, true);
    jet::Database open = jet::Database::open(rootPath(QStringLiteral("abc/aikleima.oma")), jet::OpenMode::Shared, true);
    addRows(open, 0, 40);
    ASSERT_TRUE(QFileInfo::exists(rootPath(QStringLiteral("abc/aikleima.oma-wal"))));
    put(QStringLiteral("abc/vanha.kvo-journal"), "jäänne");

    Kopiointiajo ajo;
    copy(ajo);
    ajo.lopeta();

    for (const char* side : {"aikleima.oma-wal", "aikleima.oma-shm", "vanha.kvo-journal"})
        EXPECT_FALSE(QFileInfo::exists(target() + u'/' + QLatin1String(side))) << side;
    const QString copied = target() + QStringLiteral("/aikleima.oma");
    EXPECT_EQ(rowCount(copied), 40);
    EXPECT_TRUE(jet::checkIntegrity(copied).ok);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(Kopiointi, LedgerWrittenByAnotherConnectionDuringTheRunIsCopiedWhole)
{
    database(QStringLiteral("abc/abc.kvo"), 20000);
    std::atomic<bool> stop = false;
    std::atomic<int> written = 0;
    std::thread writer([&] {
        jet::Database db = jet::Database::open(rootPath(QStringLiteral("abc/abc.kvo")));
        for (int i = 20000; !stop; ++i) {
            addRows(db, i, 1);
            ++written;
            // A writer that never lets go would keep the copy waiting past its limit on a busy
            // machine; a bookkeeper's saves leave gaps like this one.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    while (written < 20) std::this_thread::yield();

    Kopiointiajo ajo;
    copy(ajo);
    stop = true;
    writer.join();
    ajo.lopeta();

    const QString copied = target() + QStringLiteral("/abc.kvo");
    EXPECT_TRUE(jet::checkIntegrity(copied).ok);
    EXPECT_GE(rowCount(copied), 20020);
    EXPECT_LE(rowCount(copied), 20000 + written);
    EXPECT_EQ(ajo.jaljella(), 0);
}

TEST_F(Kopiointi, DatabasesLockedPastTheWaitAreListedOnceAndWorkFilesPassedOver)
{
    database(QStringLiteral("abc/abc.kvo"), 1);
    database(QStringLiteral("abc/arkisto/2023.kvo"), 1);
    database(QStringLiteral("abc/yrlu0000.TMP"), 1);
    put(QStringLiteral("abc/perus.oma"), "x");
    std::vector<jet::Database> held;
    for (const char* file : {"abc/abc.kvo", "abc/arkisto/2023.kvo", "abc/yrlu0000.TMP"})
        held.push_back(jet::Database::open(rootPath(QString::fromLatin1(file)), jet::OpenMode::Exclusive));

    Kopiointiajo ajo;
    copy(ajo);
    ajo.lopeta();

    EXPECT_EQ(ajo.jaljella(), 2);
    const QString list = QDir::toNativeSeparators(rootPath(QStringLiteral("loput.sh")));
    EXPECT_EQ(naytetyt, QStringList{list});
    const auto line = [&](const char* file) {
        return kopiointikomento(Listamuoto::Sh, source() + u'/' + QLatin1String(file),
                                target() + u'/' + QLatin1String(file));
    };
    EXPECT_EQ(naytetynSisalto,
              QStringList({"# Varmuuskopiointi ei voinut kopioida seuraavia tiedostoja, koska",
                           "# ne olivat käytössä. Voit kopioida ko. tiedostot Kelvio-ohjelman",
                           "# sammuttamisen jälkeen suorittamalla tiedoston", "# " + list, line("abc.kvo"),
                           line("arkisto/2023.kvo"), ""})
                  .join(u'\n'));
    EXPECT_EQ(readBytes(target() + QStringLiteral("/perus.oma")), "x");
    EXPECT_FALSE(QFileInfo::exists(target() + QStringLiteral("/abc.kvo")));
    EXPECT_TRUE(prompts.messages.isEmpty());

    // A later run that meets nothing in use leaves the list as it was and does not show it.
    held.clear();
    naytetyt.clear();
    Kopiointiajo toinen;
    copy(toinen);
    toinen.lopeta();
    EXPECT_EQ(toinen.jaljella(), 0);
    EXPECT_TRUE(naytetyt.isEmpty());
    EXPECT_EQ(QString::fromUtf8(readBytes(list)), naytetynSisalto);
}

// A backup waits for a database's writers as long as the program waits for any lock: one wait, so
// that a file held past it is told of alike everywhere.
TEST_F(Kopiointi, ADatabaseIsWaitedForAsLongAsAnyLock)
{
    EXPECT_EQ(lukonOdotus(), std::chrono::milliseconds(200));  // as the fixture shortened the wait
    os::setFileLockWait(std::chrono::milliseconds(0));
    EXPECT_EQ(lukonOdotus(), platform::lockWait);
}

TEST_F(Kopiointi, ALinkOrPipeInTheListsPlaceTakesNothingAndTheFileIsNamedInTheWarning)
{
    database(QStringLiteral("abc/abc.kvo"), 1);
    QTemporaryDir outside;
    for (const Hostile kind : {Hostile::LinkOut, Hostile::Pipe}) {
        const QString list = rootPath(QStringLiteral("loput.sh"));
        QFile::remove(list);
        const HostileTarget neighbour(kind, list, outside.filePath(QStringLiteral("oma.sh")));
        prompts.messages.clear();
        {
            jet::Database held = jet::Database::open(source() + QStringLiteral("/abc.kvo"), jet::OpenMode::Exclusive);
            Kopiointiajo ajo;
            copy(ajo);
            ajo.lopeta();
        }
        EXPECT_TRUE(neighbour.untouched()) << nameOf(kind);
        ASSERT_EQ(prompts.messages.size(), 1) << nameOf(kind);
        EXPECT_TRUE(prompts.messages[0].text.contains(QDir::toNativeSeparators(source() + QStringLiteral("/abc.kvo"))))
            << nameOf(kind);
        EXPECT_TRUE(prompts.messages[0].text.contains(QDir::toNativeSeparators(list))) << nameOf(kind);
    }
}

TEST_F(Kopiointi, ListCopiesNamesThatAShellWouldReadAsCommands)
{
    const QString name = QStringLiteral("a'b & $(touch pwned) `touch pwned2` >x; 100%.kvo");
    database(QStringLiteral("abc/") + name, 2);
    {
        jet::Database held = jet::Database::open(source() + u'/' + name, jet::OpenMode::Exclusive);
        Kopiointiajo ajo;
        copy(ajo);
        ajo.lopeta();
        ASSERT_EQ(ajo.jaljella(), 1);
    }
    QProcess sh;
    sh.setWorkingDirectory(root.path());
    sh.start(QStringLiteral("sh"), {rootPath(QStringLiteral("loput.sh"))});
    ASSERT_TRUE(sh.waitForFinished(10000));
    EXPECT_EQ(sh.exitCode(), 0) << sh.readAllStandardError().toStdString();
    EXPECT_EQ(rowCount(target() + u'/' + name), 2);
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files), QStringList{QStringLiteral("loput.sh")});
}

TEST_F(Kopiointi, BatchListQuotesEveryPath)
{
    EXPECT_EQ(kopiointikomento(Listamuoto::Bat, QStringLiteral("C:\\Data\\abc\\100% & >x.kvo"),
                               QStringLiteral("E:\\b\\abc\\100% & >x.kvo")),
              QStringLiteral("COPY \"C:\\Data\\abc\\100%% & >x.kvo\" \"E:\\b\\abc\\100%% & >x.kvo\""));
}

TEST_F(Kopiointi, FilesThatCannotBeCopiedAreNamedInOneWarning)
{
    for (int i = 0; i < 25; ++i) {
        const QString name = QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0'));
        put(QStringLiteral("abc/") + name, "x");
        QDir().mkpath(target() + u'/' + name);  // a folder where the copy should go
    }
    put(QStringLiteral("abc/ok.txt"), "ok");

    Kopiointiajo ajo;
    copy(ajo);
    ajo.lopeta();

    EXPECT_EQ(readBytes(target() + QStringLiteral("/ok.txt")), "ok");
    ASSERT_EQ(ajo.epaonnistuneet().size(), 25);
    ASSERT_EQ(prompts.messages.size(), 1);
    const ui::Message& warning = prompts.messages[0];
    EXPECT_EQ(warning.title, QStringLiteral("Varmuuskopiointi"));
    EXPECT_EQ(warning.icon(), ui::vbExclamation);
    const QStringList lines = warning.text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("Kaikkia tiedostoja ei voitu kopioida (25 kpl):"));
    ASSERT_EQ(lines.size(), 21);
    EXPECT_TRUE(lines[1].startsWith(QDir::toNativeSeparators(source() + QStringLiteral("/f00.txt: "))));
    EXPECT_GT(lines[1].size(), (source() + QStringLiteral("/f00.txt: ")).size()) << "a reason is given";
    EXPECT_TRUE(naytetyt.isEmpty());
}

TEST_F(Kopiointi, WalkNeverEntersItsTargetNorCopiesTheRunsList)
{
    put(QStringLiteral("perus.oma"), "juuri");
    put(QStringLiteral("abc/perus.oma"), "abc");
    put(QStringLiteral("loput.sh"), "# vanha lista\n");

    Kopiointiajo ajo;
    se_LuoHaketKopTstot(ajo, root.path(), rootPath(QStringLiteral("varmuus/20261213")), {}, {}, {});
    ajo.lopeta();

    EXPECT_EQ(tree(rootPath(QStringLiteral("varmuus/20261213"))),
              (QMap<QString, QByteArray>{{"perus.oma", "juuri"}, {"abc/perus.oma", "abc"}}));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// Whatever stands under the name of a folder's mark, the mark of an earlier run cut short or a
// user's link or pipe, the folder is marked and copied, nothing is written through the link or
// into the pipe, and no mark is left once the copy is whole.
TEST_F(Kopiointi, WhatStandsUnderTheMarksNameTakesNothingAndGoesWithTheFinishedCopy)
{
    put(QStringLiteral("abc/perus.oma"), "abc");
    put(QStringLiteral("abc/raportit/kesa.txt"), "kesä");
    QTemporaryDir outside;
    const QString mark = keskenerainenKopio(target() + QStringLiteral("/raportit"));
    const std::optional<Hostile> cases[] = {std::nullopt, Hostile::LinkOut, Hostile::Pipe};
    for (const std::optional<Hostile>& kind : cases) {
        const char* what = kind ? nameOf(*kind) : "an earlier run's mark";
        ASSERT_TRUE(QDir(target()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(target() + QStringLiteral("/raportit")));
        std::optional<HostileTarget> neighbour;
        if (kind)
            neighbour.emplace(*kind, mark, outside.filePath(QStringLiteral("oma")));
        else
            writeBytes(mark, "");

        Kopiointiajo ajo;
        copy(ajo);
        ajo.lopeta();

        EXPECT_TRUE(!neighbour || neighbour->untouched()) << what;
        EXPECT_EQ(tree(target()), tree(source())) << what;
        EXPECT_FALSE(QFileInfo(mark).exists() || QFileInfo(mark).isSymLink()) << what;
        EXPECT_TRUE(prompts.messages.isEmpty()) << what;
    }
}
