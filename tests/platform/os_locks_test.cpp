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
