#include "platform/os/copybatch.h"
#include "platform/os/files.h"
#include "platform/os/lockedfile.h"
#include "platform/os/nameform.h"
#include "platform/os/presence.h"
#include "platform/os/runlock.h"
#include "platform/os/savefile.h"
#include "platform/os/writing.h"
#include "platform/vb/error.h"
#include "raised_error.h"
#include "support/neighbours.h"
#include "support/testenv.h"
#include "support/workstations.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>
#include <optional>

namespace {

class OsOwnFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString& relative) const { return dir.filePath(relative); }
    QString folder(const QString& relative)
    {
        QDir(dir.path()).mkpath(relative);
        return path(relative);
    }

    QTemporaryDir dir;
};

TEST(OsNames, APlainNameIsOneEntryOfItsFolder)
{
    for (const char* name : {"a.txt", ".kaytossa", "~reskau1.tmp", "a b", "..a", "a..", "ä"})
        EXPECT_TRUE(os::isPlainName(QString::fromUtf8(name))) << name;
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "/a", "../a", "a/", "\\"})
        EXPECT_FALSE(os::isPlainName(QString::fromUtf8(name))) << name;
}

// Removing what a form names takes exactly the regular file of that name; whatever else stands
// under it or beside it stays.
TEST_F(OsOwnFiles, RemovingWhatAFormNamesTakesOnlyItsRegularFile)
{
    const os::NameForm work = os::NameForm().text(QStringLiteral("~reskau1.tmp"));
    const QString here = folder(QStringLiteral("k"));
    writeBytes(here + QStringLiteral("/~reskau1.tmp"), "työ");
    const Neighbours lookAlikes(here, {{QStringLiteral("~RESKAU1.tmp")},
                                       {QStringLiteral("~reskau1.tmp ")},
                                       {QStringLiteral("x~reskau1.tmp")},
                                       {QStringLiteral("~reskau1.tmp.bak")}});
    os::removeOwnFile(here, work, QStringLiteral("~reskau1.tmp"));
    EXPECT_FALSE(QFile::exists(here + QStringLiteral("/~reskau1.tmp")));
    EXPECT_TRUE(lookAlikes.changed().isEmpty()) << lookAlikes.changed().join(u'\n').toStdString();
    os::removeOwnFile(here, work, QStringLiteral("~reskau1.tmp"));  // nothing there, nothing done

    // A name the form does not make is refused, whatever it names.
    for (const char* name : {"~RESKAU1.tmp", "../k/~reskau1.tmp", "x~reskau1.tmp"})
        EXPECT_EQ(raisedBy([&] { os::removeOwnFile(here, work, QString::fromUtf8(name)); }).number(), 75) << name;
    EXPECT_TRUE(lookAlikes.changed().isEmpty()) << lookAlikes.changed().join(u'\n').toStdString();

    // Under the exact name: what is no regular file of the folder is left, with 75.
    for (const auto kind : {Neighbour::Kind::Link, Neighbour::Kind::Pipe, Neighbour::Kind::Folder}) {
        const QString other = folder(QStringLiteral("muu%1").arg(int(kind)));
        const Neighbours standing(other, {{QStringLiteral("~reskau1.tmp"), kind}});
        EXPECT_EQ(raisedBy([&] { os::removeOwnFile(other, work, QStringLiteral("~reskau1.tmp")); }).number(), 75);
        EXPECT_TRUE(standing.changed().isEmpty()) << standing.changed().join(u'\n').toStdString();
    }
}

// A name of a run's own form goes only when no run holds it: the file of a run at work stays.
TEST_F(OsOwnFiles, ARunsOwnNameGoesOnlyWhenNoRunHoldsIt)
{
    const os::NameForm own = os::NameForm().text(QStringLiteral(".ostotmy4.")).random(6);
    const QString here = folder(QStringLiteral("k"));
    const QString held = here + QStringLiteral("/.ostotmy4.Ab12Cd");
    const QString left = here + QStringLiteral("/.ostotmy4.Zz99Yy");
    writeBytes(left, "");
    os::RunLock run;
    ASSERT_TRUE(run.takeNew(held));
    os::removeOwnFile(here, own, QStringLiteral(".ostotmy4.Ab12Cd"));
    os::removeOwnFile(here, own, QStringLiteral(".ostotmy4.Zz99Yy"));
    EXPECT_TRUE(QFile::exists(held));
    EXPECT_FALSE(QFile::exists(left));
}

// The path a user chose goes as it is: a link as the link, never what it leads to.
TEST_F(OsOwnFiles, RemovingTheChosenPathTakesTheEntryItself)
{
    const QString outside = path(QStringLiteral("ulko.txt"));
    writeBytes(outside, "ulkopuolinen");
    const QString link = path(QStringLiteral("linkki.txt"));
    ASSERT_TRUE(QFile::link(outside, link));
    os::removeChosenFile(link);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(outside), "ulkopuolinen");

    const QString readOnly = path(QStringLiteral("lukittu.txt"));
    writeBytes(readOnly, "x");
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    EXPECT_EQ(raisedBy([&] { os::removeChosenFile(readOnly); }).number(), 75);
    EXPECT_TRUE(QFile::exists(readOnly));
    EXPECT_EQ(raisedBy([&] { os::removeChosenFile(path(QStringLiteral("puuttuu.txt"))); }).number(), 53);
    EXPECT_EQ(raisedBy([&] { os::removeChosenFile(folder(QStringLiteral("kansio"))); }).number(), 53);
    os::removeChosenFile(outside);
    EXPECT_FALSE(QFile::exists(outside));
}

// An empty folder of the program's own goes only under the exact name of its form and only as an
// empty folder: one that holds anything, a link to an empty folder (and the folder it leads to), a
// file or a pipe under the name stay.
TEST_F(OsOwnFiles, AnOwnEmptyFolderGoesOnlyUnderItsFormAndOnlyEmpty)
{
    const os::NameForm reserved = os::NameForm().text(QStringLiteral("abcdeuro"));
    const QString here = folder(QStringLiteral("juuri"));
    folder(QStringLiteral("juuri/abcdeuro"));
    const Neighbours lookAlikes(here,
                                {{QStringLiteral("ABCDEURO"), Neighbour::Kind::Folder},
                                 {QStringLiteral("abcdeuro "), Neighbour::Kind::Folder}});
    EXPECT_TRUE(os::removeOwnEmptyFolder(here, reserved, QStringLiteral("abcdeuro")));
    EXPECT_FALSE(QFileInfo::exists(here + QStringLiteral("/abcdeuro")));
    EXPECT_FALSE(os::removeOwnEmptyFolder(here, reserved, QStringLiteral("abcdeuro")));  // nothing there
    for (const char* name : {"ABCDEURO", "../juuri/abcdeuro", "abcdeuro/"})
        EXPECT_EQ(raisedBy([&] { os::removeOwnEmptyFolder(here, reserved, QString::fromUtf8(name)); }).number(), 75)
            << name;
    EXPECT_TRUE(lookAlikes.changed().isEmpty()) << lookAlikes.changed().join(u'\n').toStdString();

    for (const auto kind : {Neighbour::Kind::Folder, Neighbour::Kind::File, Neighbour::Kind::Pipe}) {
        const QString other = folder(QStringLiteral("muu%1").arg(int(kind)));
        const Neighbours standing(other, {{QStringLiteral("abcdeuro"), kind}});
        EXPECT_FALSE(os::removeOwnEmptyFolder(other, reserved, QStringLiteral("abcdeuro")));
        EXPECT_TRUE(standing.changed().isEmpty()) << standing.changed().join(u'\n').toStdString();
    }
    const QString empty = folder(QStringLiteral("tyhja"));
    const QString linked = folder(QStringLiteral("linkki"));
    ASSERT_TRUE(QFile::link(empty, linked + QStringLiteral("/abcdeuro")));
    EXPECT_FALSE(os::removeOwnEmptyFolder(linked, reserved, QStringLiteral("abcdeuro")));
    EXPECT_TRUE(QFileInfo(linked + QStringLiteral("/abcdeuro")).isSymLink());
    EXPECT_TRUE(QFileInfo(empty).isDir());
}

// A folder the user chose goes with its files only when the program holds none of them as a
// database: nothing of it is removed then.
TEST_F(OsOwnFiles, AChosenFolderWithADatabaseTheProgramHoldsIsLeftWhole)
{
    const QString company = folder(QStringLiteral("yritys"));
    writeBytes(company + QStringLiteral("/a.txt"), "a");
    writeBytes(company + QStringLiteral("/yritys.kvo"), "SQLite format 3");
    std::optional<os::Presence> held(std::in_place, company + QStringLiteral("/yritys.kvo"), os::Presence::Kind::Shared);
    EXPECT_EQ(raisedBy([&] { os::removeChosenFolderWithFiles(dir.path(), QStringLiteral("yritys")); }).number(), 70);
    EXPECT_EQ(QDir(company).entryList(QDir::Files, QDir::Name), (QStringList{"a.txt", "yritys.kvo"}));
    held.reset();
    EXPECT_TRUE(os::removeChosenFolderWithFiles(dir.path(), QStringLiteral("yritys")));
    EXPECT_FALSE(QFileInfo::exists(company));
}

class HeldFiles : public TestEnv {};

// A database that this program or another has open is written by no writer of the os layer and
// removed by no choice of the user's, also in a program that has opened no database itself: each
// refuses with 70 naming the file, and the database stays as it was.
TEST_F(HeldFiles, EveryWriterRefusesADatabaseThisProgramOrAnotherHasOpen)
{
    QDir(rootPath()).mkdir(QStringLiteral("yritys"));
    const QString ledger = rootPath(QStringLiteral("yritys/ostolask.kvo"));
    const QString source = rootPath(QStringLiteral("yritys/vienti.csv"));
    writeBytes(source, "teksti");
    writeBytes(ledger, "SQLite format 3");
    const struct {
        const char* name;
        std::function<void(const QString& target)> write;
    } writers[] = {
        {"whole file", [](const QString& target) { os::writeWholeFile(target, "teksti"); }},
        {"whole file in pieces",
         [](const QString& target) {
             os::writeWholeFileInPieces(target, [](const os::PieceWriter& put) {
                 put("teks");
                 put("ti");
             });
         }},
        {"save file",
         [](const QString& target) {
             os::SaveFile file(target);
             if (!os::openForWriting(file)) os::raiseWriteError(target);
             file.write("teksti");
             if (!file.commit()) os::raiseWriteError(target);
         }},
        {"copy", [&source](const QString& target) { os::copyFile(source, target, true); }},
        {"cached copy", [&source](const QString& target) { os::copyFileCached(source, target, true); }},
        {"replace", [&source](const QString& target) { os::replaceFile(source, target); }},
        {"append", [](const QString& target) { os::appendToFile(target, "teksti"); }},
        {"unless changed",
         [](const QString& target) { os::writeWholeUnlessChanged(target, "teksti", os::lookAt(target)); }},
        {"batch",
         [](const QString& target) {
             os::CopyBatch batch([](const QString&, const QString&) {});
             batch.write(target, "teksti", {});
             batch.put();
         }},
        {"chosen removal", [](const QString& target) { os::removeChosenFile(target); }},
        {"own removal",
         [](const QString& target) {
             const QFileInfo file(target);
             os::removeOwnFile(file.path(), os::NameForm().text(file.fileName()), file.fileName());
         }},
    };
    const auto everyWriterRefused = [&] {
        for (const auto& writer : writers) {
            const vb::Error refused = raisedBy([&] { writer.write(ledger); });
            EXPECT_EQ(refused.number(), 70) << writer.name;
            EXPECT_TRUE(refused.description().contains(ledger)) << writer.name << ": " << refused.description().toStdString();
            EXPECT_EQ(readBytes(ledger), "SQLite format 3") << writer.name;
            EXPECT_EQ(QDir(rootPath(QStringLiteral("yritys"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2)
                << writer.name << ": nothing left beside it";
        }
        // Through a link, the file written in place is the one asked about.
        const QString link = rootPath(QStringLiteral("linkki.kvo"));
        QFile::link(ledger, link);
        EXPECT_EQ(raisedBy([&] { os::writeWholeFile(link, "teksti"); }).number(), 70);
        EXPECT_EQ(readBytes(ledger), "SQLite format 3");
        QFile::remove(link);
    };

    StartedWorkstation other;
    other.start([&other, ledger] {
        const os::Presence held(onTestsDataRoot(ledger), os::Presence::Kind::Shared);
        other.meet();
        other.meet();
        return true;
    });
    other.meet();
    {
        SCOPED_TRACE("another program");
        everyWriterRefused();
    }
    other.meet();
    EXPECT_TRUE(other.endedWell());
    {
        SCOPED_TRACE("this program");
        const os::Presence held(ledger, os::Presence::Kind::Shared);
        everyWriterRefused();
    }
    // Another file is written as before.
    os::writeWholeFile(rootPath(QStringLiteral("muu.csv")), "teksti");
    EXPECT_EQ(readBytes(rootPath(QStringLiteral("muu.csv"))), "teksti");
}

// Processes forked from one program, which share the state of Qt's global generator, still draw
// names of their own.
TEST(OsNames, ForkedProcessesDrawDifferentRandomNames)
{
    const os::NameForm form = os::NameForm().text(QStringLiteral(".uusi-")).random(12);
    (void)QRandomGenerator::global()->generate();
    QStringList drawn;
    for (int child = 0; child < 2; ++child) {
        int line[2];
        ASSERT_EQ(::pipe(line), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const QByteArray name = form.make().toLatin1();
            (void)!::write(line[1], name.constData(), std::size_t(name.size()));
            ::_exit(0);
        }
        ::close(line[1]);
        char buffer[64] = {};
        const ssize_t got = ::read(line[0], buffer, sizeof buffer - 1);
        ::close(line[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_GT(got, 0);
        drawn << QString::fromLatin1(buffer, got);
    }
    EXPECT_TRUE(form.matches(drawn[0]));
    EXPECT_NE(drawn[0], drawn[1]);
}

}  // namespace

namespace {

// A state file of the program's own is read only as the regular file under its plain name in its
// folder: a link there, wherever it leads, a pipe (which would stop the reader) or a folder is
// refused and left as it is.
TEST_F(OsOwnFiles, AStateFileIsReadOnlyAsTheRegularFileUnderItsName)
{
    const QString here = folder(QStringLiteral("k"));
    writeBytes(here + QStringLiteral("/.vaihto.suunnitelma"), "a\r\n");
    QFile plan;
    ASSERT_EQ(os::openOwnFile(plan, here, QStringLiteral(".vaihto.suunnitelma")), os::OwnFile::Opened);
    EXPECT_EQ(plan.readAll(), "a\r\n");
    QFile none;
    EXPECT_EQ(os::openOwnFile(none, here, QStringLiteral("puuttuu")), os::OwnFile::Missing);
    EXPECT_EQ(os::openOwnFile(none, path(QStringLiteral("ei-kansiota")), QStringLiteral("x")), os::OwnFile::Missing);
    for (const char* name : {"../k/.vaihto.suunnitelma", "", "..", "k\\x"})
        EXPECT_EQ(os::openOwnFile(none, dir.path(), QString::fromUtf8(name)), os::OwnFile::Refused) << name;
    for (const auto kind : {Neighbour::Kind::Link, Neighbour::Kind::Pipe, Neighbour::Kind::Folder}) {
        const QString other = folder(QStringLiteral("muu%1").arg(int(kind)));
        const Neighbours standing(other, {{QStringLiteral(".vaihto.suunnitelma"), kind}});
        EXPECT_EQ(os::openOwnFile(none, other, QStringLiteral(".vaihto.suunnitelma")), os::OwnFile::Refused);
        EXPECT_FALSE(none.isOpen());
        EXPECT_TRUE(standing.changed().isEmpty()) << standing.changed().join(u'\n').toStdString();
    }
}

}  // namespace

namespace {

// The file's mode bits, owner and group.
struct Rights {
    mode_t mode;
    uid_t owner;
    gid_t group;
    bool operator==(const Rights&) const = default;
};

Rights rightsOf(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return {mode_t(info.st_mode & 07777), info.st_uid, info.st_gid};
}

void giveRights(const QString& path, const Rights& rights)
{
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), rights.owner, rights.group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), rights.mode), 0);
}

// Sets the process's umask while it lives.
class Umask {
public:
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }

private:
    mode_t old_;
};

}  // namespace

// Every writer that puts a new file where one stands keeps one rule: a read-only file is refused
// with 70 and stays as it was, and a file replaced hands its mode, and (where the process may) its
// owner and group, to the new one, so that a private file is not made readable to all. Where
// nothing stood, the new file has what the umask gives (a copy no more than its source has).
TEST_F(OsOwnFiles, EveryWriterThatReplacesAFileKeepsTheRightsOfTheOneItReplaces)
{
    const Umask mask(027);
    folder(QStringLiteral("muu"));
    const QString source = path(QStringLiteral("lahde.txt"));
    writeBytes(source, "uusi");
    ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), 0664), 0);
    const struct {
        const char* name;
        std::function<void(const QString& target)> write;
        QByteArray written;  // the target's content after a write over "vanha"
    } writers[] = {
        {"whole file", [](const QString& target) { os::writeWholeFile(target, "uusi"); }, "uusi"},
        {"save file",
         [](const QString& target) {
             os::SaveFile file(target);
             if (!os::openForWriting(file)) os::raiseWriteError(target);
             file.write("uusi");
             if (!file.commit()) os::raiseWriteError(target);
         },
         "uusi"},
        {"copy", [&source](const QString& target) { os::copyFile(source, target, true); }, "uusi"},
        {"cached copy", [&source](const QString& target) { os::copyFileCached(source, target, true); }, "uusi"},
        {"replace",
         [&source](const QString& target) {
             const QString moved = QFileInfo(source).dir().filePath(QStringLiteral("muu/siirto.txt"));
             QFile::remove(moved);
             ASSERT_TRUE(QFile::copy(source, moved));
             os::replaceFile(moved, target);
         },
         "uusi"},
        {"append", [](const QString& target) { os::appendToFile(target, "uusi"); }, "vanhauusi"},
        {"unless changed",
         [](const QString& target) { os::writeWholeUnlessChanged(target, "uusi", os::lookAt(target)); }, "uusi"},
        {"batch write",
         [](const QString& target) {
             os::CopyBatch batch([](const QString& from, const QString& why) {
                 ADD_FAILURE() << qPrintable(from + u' ' + why);
             });
             batch.write(target, "uusi", {});
             batch.put();
         },
         "uusi"},
    };
    const uid_t me = ::geteuid();
    const gid_t mine = ::getegid();
    const struct {
        const char* name;
        Rights old;
    } targets[] = {
        {"private", {0600, me, mine}},
        {"shared with the group", {0664, me, mine}},
        // Only root can give a file to another and write it in that one's name.
        {"another user's", {0640, me == 0 ? uid_t(65534) : me, me == 0 ? gid_t(65534) : mine}},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.name);
        for (const auto& target : targets) {
            SCOPED_TRACE(target.name);
            const QString file = path(QStringLiteral("kohde.txt"));
            writeBytes(file, "vanha");
            giveRights(file, target.old);
            writer.write(file);
            EXPECT_EQ(readBytes(file), writer.written);
            EXPECT_EQ(rightsOf(file), target.old);
            QFile::remove(file);
        }

        const QString readOnly = path(QStringLiteral("vain-luku.txt"));
        writeBytes(readOnly, "vanha");
        giveRights(readOnly, {0444, me, mine});
        const vb::Error refused = raisedBy([&] { writer.write(readOnly); });
        EXPECT_EQ(refused.number(), 70);
        EXPECT_EQ(readBytes(readOnly), "vanha");
        EXPECT_EQ(rightsOf(readOnly), (Rights{0444, me, mine}));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
            << "nothing left beside it: " << QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString();
        ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0644), 0);
        QFile::remove(readOnly);

        // A file moved into place is the same file, with its own mode.
        if (QByteArray(writer.name) == "replace") continue;
        const QString made = path(QStringLiteral("uusi.txt"));
        writer.write(made);
        EXPECT_EQ(rightsOf(made).mode, mode_t(0640)) << "the umask's mode for a new file";
        QFile::remove(made);
    }
}

// A lock file beside settings has the group and mode of the settings file, whatever the umask of
// its maker, so that every user who may write the file may take its turn; before the file is made,
// the mode the umask gives the new file. The last writer out takes it away.
TEST_F(OsOwnFiles, ASettingsLockFileHasTheRightsOfItsFile)
{
    const Umask mask(022);
    const QString settings = path(QStringLiteral("perus.oma"));
    const QString lockFile = path(QStringLiteral(".perus.oma.lukko"));
    {
        const os::SettingsLock turn(settings);
        EXPECT_EQ(rightsOf(lockFile).mode, mode_t(0644)) << "no file yet";
    }
    writeBytes(settings, "a = 1\r\n");
    // A group of the company's, where the test may give one.
    const Rights shared{0660, ::geteuid(), ::geteuid() == 0 ? gid_t(47050) : ::getegid()};
    giveRights(settings, shared);
    {
        const os::SettingsLock turn(settings);
        EXPECT_EQ(rightsOf(lockFile), shared);
    }
    EXPECT_FALSE(QFileInfo::exists(lockFile));
}
