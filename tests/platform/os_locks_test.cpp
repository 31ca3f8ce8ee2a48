#include "platform/os/files.h"
#include "platform/os/lockedfile.h"
#include "platform/os/writing.h"
#include "platform/vb/error.h"
#include "raised_error.h"
#include "support/neighbours.h"
#include "support/testenv.h"
#include "support/workstations.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <functional>

namespace {

// Another program that holds the classic whole-file lock of the files (a process lock, not the
// program's own kind) until the test lets it go, or until long after any wait of the program's
// should have ended: a wait that does not end shows as a lock had late rather than as a hung test.
class ForeignLockHolder {
public:
    explicit ForeignLockHolder(const QStringList& paths)
    {
        int ready[2];
        int stop[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(stop), 0);
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(stop[1]);
            for (const QString& path : paths) {
                const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0600);
                struct flock whole {};
                whole.l_type = F_WRLCK;
                whole.l_whence = SEEK_SET;
                if (fd < 0 || ::fcntl(fd, F_SETLK, &whole) != 0) ::_exit(1);
            }
            (void)!::write(ready[1], "1", 1);
            pollfd until{stop[0], POLLIN, 0};
            ::poll(&until, 1, 30'000);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(stop[0]);
        stop_ = stop[1];
        char got = 0;
        EXPECT_EQ(::read(ready[0], &got, 1), 1) << "the holder has its locks";
        ::close(ready[0]);
    }
    ~ForeignLockHolder()
    {
        ::close(stop_);
        int status = 0;
        ::waitpid(child_, &status, 0);
    }
    ForeignLockHolder(const ForeignLockHolder&) = delete;
    ForeignLockHolder& operator=(const ForeignLockHolder&) = delete;

private:
    pid_t child_ = 0;
    int stop_ = -1;
};

class OsLocks : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { os::setFileLockWait({}); }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

// A file another program keeps locked is waited for no longer than the lock wait: each writer then
// gives up with 70 naming the file, and writes nothing.
TEST_F(OsLocks, AWaitForAnotherProgramsLockEndsWith70AndNothingWritten)
{
    const QString log = path(QStringLiteral("virhe.log"));
    const QString settings = path(QStringLiteral("perus.oma"));
    const QString payments = path(QStringLiteral("lm02.dat"));
    const QString newPayments = path(QStringLiteral("lm02.uusi"));
    writeBytes(log, "vanha\r\n");
    writeBytes(settings, "a = 1\r\n");
    writeBytes(payments, "vanha\r\n");
    writeBytes(newPayments, "uusi\r\n");
    const os::FileSeen seen = os::lookAt(payments);
    const ForeignLockHolder holder({log, path(QStringLiteral(".perus.oma.lukko")), payments});
    os::setFileLockWait(std::chrono::milliseconds(100));
    const struct {
        const char* name;
        QString file;
        std::function<void()> write;
    } writers[] = {
        {"file lock", log, [&] { os::FileLock lock(log); }},
        {"append", log, [&] { os::appendToFile(log, "uusi\r\n"); }},
        {"settings lock", settings, [&] { os::SettingsLock lock(settings); }},
        {"place unless changed", payments, [&] { os::placeUnlessChanged(newPayments, payments, seen); }},
    };
    for (const auto& writer : writers) {
        const vb::Error refused = raisedBy(writer.write);
        EXPECT_EQ(refused.number(), 70) << writer.name;
        EXPECT_TRUE(refused.description().contains(writer.file))
            << writer.name << ": " << refused.description().toStdString();
    }
    EXPECT_EQ(readBytes(log), "vanha\r\n");
    EXPECT_EQ(readBytes(payments), "vanha\r\n");
    EXPECT_EQ(readBytes(newPayments), "uusi\r\n");
}

// Writers that replace the file by a rename at each change keep each other's changes: the lock they
// take turns under is one the renames do not replace, and one writing many times over does not
// keep the other out for longer than one of its writes.
TEST_F(OsLocks, WritersThatReplaceTheFileKeepEachOthersChanges)
{
    const QString settings = path(QStringLiteral("perus.oma"));
    constexpr int changes = 100;
    const auto writeKeys = [&](const char* prefix) {
        for (int i = 0; i < changes; ++i) {
            const os::SettingsLock lock(settings);
            QByteArray lines = QFile::exists(settings) ? readBytes(settings) : QByteArray();
            lines += prefix + QByteArray::number(i) + " = 1\r\n";
            os::writeWholeFile(settings, lines);
        }
    };
    const pid_t other = ::fork();
    if (other == 0) {
        writeKeys("toinen");
        ::_exit(0);
    }
    writeKeys("ensimmainen");
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other writer had each of its turns";
    const QList<QByteArray> lines = readBytes(settings).split('\n');
    EXPECT_EQ(lines.size(), 2 * changes + 1);
    for (const char* prefix : {"ensimmainen", "toinen"})
        for (int i = 0; i < changes; ++i)
            EXPECT_TRUE(lines.contains(prefix + QByteArray::number(i) + " = 1\r")) << prefix << i;
}

// The lock file is the program's own: one under its name that is no regular file is not locked,
// followed or changed, and no writer goes on without the lock.
TEST_F(OsLocks, ASettingsLockTakesNothingButItsOwnRegularFile)
{
    for (const auto kind : {Neighbour::Kind::Link, Neighbour::Kind::Pipe, Neighbour::Kind::Folder}) {
        const QString folder = path(QStringLiteral("k%1").arg(int(kind)));
        QDir().mkpath(folder);
        const Neighbours standing(folder, {{QStringLiteral(".perus.oma.lukko"), kind}});
        EXPECT_EQ(raisedBy([&] { os::SettingsLock lock(folder + QStringLiteral("/perus.oma")); }).number(), 75);
        EXPECT_TRUE(standing.changed().isEmpty()) << standing.changed().join(u'\n').toStdString();
    }
}

// The lock files stay beside the files they lock, and go with them when their folder goes: a
// company folder removed with its files is removed whole.
TEST_F(OsLocks, ALockFileGoesWithTheFolderOfItsFile)
{
    for (const bool userFile : {false, true}) {
        const QString name = userFile ? QStringLiteral("kayttajan") : QStringLiteral("yritys");
        const QString folder = path(name);
        QDir().mkpath(folder);
        {
            const os::SettingsLock lock(folder + QStringLiteral("/perus.oma"));
            os::writeWholeFile(folder + QStringLiteral("/perus.oma"), "a = 1\r\n");
        }
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/.perus.oma.lukko")));
        if (userFile) writeBytes(folder + QStringLiteral("/.omat.asetukset"), "x");
        EXPECT_EQ(os::removeChosenFolderWithFiles(dir.path(), name), !userFile) << name.toStdString();
        EXPECT_EQ(QFile::exists(folder + QStringLiteral("/.omat.asetukset")), userFile);
    }
}

}  // namespace

namespace {

class Appends : public TestEnv {};

}  // namespace

// An append of records lands whole or, for every later reader, not at all, whichever of its steps
// a kill ends it at: the file is as it was or holds the whole batch, keeps its mode, and the next
// append puts its records right after the last whole ones, leaving nothing beside the file.
TEST_F(Appends, AKilledAppendLeavesTheFileAsItWasAndTheNextGoesAfterItsWholeRecords)
{
    // A payment run of a thousand records of 300 bytes and CR LF.
    QByteArray batch;
    for (int n = 0; n < 1000; ++n) batch += QByteArray::number(n).rightJustified(300, 'M') + "\r\n";
    const QByteArray old = QByteArray(300, 'V') + "\r\n";
    const QByteArray next = QByteArray(300, 'T') + "\r\n";
    const QString file = rootPath(QStringLiteral("maksut.lmp"));
    const QStringList steps{"lock", "clear", "make", "copy", "write", "place", "rename", "placed"};
    for (const QString& step : steps) {
        SCOPED_TRACE(step.toStdString());
        writeBytes(file, old);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
        StartedWorkstation killed;
        killed.start([&] {
            os::beforeAppendStep() = [&](const QString& now) {
                if (now == step) std::raise(SIGKILL);
            };
            os::beforePlacing() = [&](const QString&) {
                if (step == QLatin1String("rename")) std::raise(SIGKILL);
            };
            os::appendToFile(onTestsDataRoot(file), batch);
            return true;
        });
        EXPECT_TRUE(killed.killedInRole());
        const QByteArray left = readBytes(file);
        EXPECT_TRUE(left == old || (step == QLatin1String("placed") && left == old + batch))
            << left.size() << " bytes";

        os::appendToFile(file, next);

        EXPECT_EQ(readBytes(file), left + next);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
        EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("maksut.lmp")});
    }
}

// Appenders have their turns in the order they came: one that comes back for its next turn goes
// behind one that waited meanwhile, and one killed while it waited holds nobody up.
TEST_F(Appends, AppendersHaveTheirTurnsInTheOrderTheyCame)
{
    const QString log = rootPath(QStringLiteral("virhelog.txt"));
    writeBytes(log, {});
    StartedWorkstation killedWaiter;
    StartedWorkstation waiter;
    {
        const os::FileLock turn(log);
        killedWaiter.start([&] {
            os::FileLock::beforeWaiting() = [](const QString&) { std::raise(SIGKILL); };
            os::appendToFile(onTestsDataRoot(log), "kuollut\r\n");
            return true;
        });
        EXPECT_TRUE(killedWaiter.killedInRole());
        waiter.start([&] {
            os::FileLock::beforeWaiting() = [&](const QString&) { waiter.meet(); };
            os::appendToFile(onTestsDataRoot(log), "odottanut\r\n");
            return true;
        });
        waiter.meet();
    }
    QByteArray expected = "odottanut\r\n";
    for (int i = 1; i <= 20; ++i) {
        os::appendToFile(log, QByteArray::number(i) + "\r\n");
        expected += QByteArray::number(i) + "\r\n";
    }
    EXPECT_TRUE(waiter.endedWell());
    EXPECT_EQ(readBytes(log).toStdString(), expected.toStdString());
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("virhelog.txt")});
}

namespace {

// The error an ordinary user's call raises: in a child process as the user "nobody" when the
// tests run as root, who may write anywhere; the number 0 when it raises none.
vb::Error raisedAsOrdinaryUser(const std::function<void()>& call)
{
    if (::geteuid() != 0) return raisedBy(call);
    int channel[2];
    if (::pipe(channel) != 0) return vb::Error(-1, {});
    const pid_t child = ::fork();
    if (child == 0) {
        QByteArray told = "-1";
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            const vb::Error raised = raisedBy(call);
            told = QByteArray::number(raised.number()) + ' ' + raised.description().toUtf8();
        }
        (void)!::write(channel[1], told.constData(), std::size_t(told.size()));
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray told;
    char buffer[512];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) told.append(buffer, got);
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    const qsizetype space = told.indexOf(' ');
    return vb::Error(told.left(space).toInt(), QString::fromUtf8(told.mid(space + 1)));
}

}  // namespace

// Where the folder does not let the file be replaced (a read-only folder, a shared one with the
// sticky bit and another user's file), the append is refused naming the folder as the cause, and
// the file and the folder stay as they were.
TEST_F(OsLocks, AnAppendTheFolderForbidsNamesTheFolder)
{
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        mode_t folderMode;
        uid_t fileOwner;
    } folders[] = {
        {"lukukansio", 0555, ::geteuid()},
        {"jaettu", 01777, uid_t(65533)},
    };
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder.name);
        if (!root && folder.fileOwner != ::geteuid()) continue;
        const QString place = path(QString::fromLatin1(folder.name));
        const QString log = place + QStringLiteral("/virhelog.txt");
        QDir().mkpath(place);
        writeBytes(log, "vanha\r\n");
        ASSERT_EQ(::chmod(QFile::encodeName(log).constData(), 0666), 0);
        if (root) {
            ASSERT_EQ(::chown(QFile::encodeName(log).constData(), folder.fileOwner, folder.fileOwner), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(place).constData(), folder.folderMode), 0);

        const vb::Error refused = raisedAsOrdinaryUser([&] { os::appendToFile(log, "uusi\r\n"); });

        EXPECT_EQ(refused.number(), 70);
        EXPECT_TRUE(refused.description().endsWith(place)) << refused.description().toStdString();
        EXPECT_EQ(readBytes(log), "vanha\r\n");
        EXPECT_EQ(QDir(place).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("virhelog.txt")});
        ASSERT_EQ(::chmod(QFile::encodeName(place).constData(), 0755), 0);
    }
}
