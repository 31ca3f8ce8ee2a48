#include "platform/os/files.h"
#include "platform/os/lockedfile.h"
#include "platform/os/lockwaiting.h"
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
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

// How often this thread has gone to sleep in the kernel: a waiter that looks again after pauses of
// its own sleeps at each pause, one that sleeps on the lock it waits for sleeps once.
long sleepsOfThisThread()
{
    struct rusage used {};
    ::getrusage(RUSAGE_THREAD, &used);
    return used.ru_nvcsw;
}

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

// The last writer out takes the lock file away; one that a writer killed in its turn left goes with
// the folder of its file: a company folder removed with its files is removed whole.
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
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/.perus.oma.lukko")));
        writeBytes(folder + QStringLiteral("/.perus.oma.lukko"), {});
        if (userFile) writeBytes(folder + QStringLiteral("/.omat.asetukset"), "x");
        EXPECT_EQ(os::removeChosenFolderWithFiles(dir.path(), name), !userFile) << name.toStdString();
        EXPECT_EQ(QFile::exists(folder + QStringLiteral("/.omat.asetukset")), userFile);
    }
}

}  // namespace

namespace {

class Appends : public TestEnv {};
class LockWaits : public TestEnv {};

}  // namespace

// A wait sleeps on the lock it wants until another program lets the lock go, or until its deadline,
// and wakes for nothing else meanwhile.
TEST_F(LockWaits, AWaitSleepsUntilTheLockIsLetGoOrItsDeadline)
{
    const QString file = rootPath(QStringLiteral("lukittu"));
    writeBytes(file, {});
    const int handle = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(handle, 0);
    StartedWorkstation holder;
    holder.start([&] {
        const int held = ::open(QFile::encodeName(onTestsDataRoot(file)).constData(), O_RDWR | O_CLOEXEC);
        if (!os::lockWithin(held, F_WRLCK, 0, 1, os::LockClock::now())) return false;
        holder.meet();
        holder.meet();
        // Let go a while after the test has begun to wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return true;
    });
    holder.meet();

    long sleepsBefore = sleepsOfThisThread();
    const os::LockClock::time_point shortDeadline = os::LockClock::now() + std::chrono::milliseconds(200);
    const bool had = os::lockWithin(handle, F_WRLCK, 0, 1, shortDeadline);
    const int why = errno;
    EXPECT_FALSE(had);
    EXPECT_EQ(why, EAGAIN);
    EXPECT_GE(os::LockClock::now(), shortDeadline);
    EXPECT_LT(sleepsOfThisThread() - sleepsBefore, 10);

    holder.meet();
    sleepsBefore = sleepsOfThisThread();
    EXPECT_TRUE(os::lockWithin(handle, F_WRLCK, 0, 1, os::LockClock::now() + std::chrono::minutes(2)));
    EXPECT_LT(sleepsOfThisThread() - sleepsBefore, 10);
    EXPECT_TRUE(holder.endedWell());
    ::close(handle);
}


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

// A settings writer's change at its simplest: the line added to what the file holds, read and put
// back in the file's turn.
void addSettingsLine(const QString& settings, const QByteArray& line)
{
    const os::SettingsLock turn(settings);
    os::writeWholeFile(settings, (QFile::exists(settings) ? readBytes(settings) : QByteArray()) + line);
}

// The two kinds of writers that take turns in a line beside the file: those that replace the file
// with a changed copy (settings) and those that add to it (appends), each with the turn a test
// holds to keep the others waiting.
struct LineWriter {
    const char* name;
    std::function<void(const QString& file, const QByteArray& line)> write;
    std::function<std::shared_ptr<void>(const QString& file)> hold;
};
const LineWriter lineWriters[] = {
    {"settings", addSettingsLine, [](const QString& file) { return std::make_shared<os::SettingsLock>(file); }},
    {"append", os::appendToFile, [](const QString& file) { return std::make_shared<os::FileLock>(file); }},
};

}  // namespace

// Writers that wait for their turns sleep in the kernel, each on the place of the one before it in
// the line: while a turn lasts long, a waiter wakes only now and then to look whether the line
// still moves, not at every pause of a poll. They have their turns in the order they came.
TEST_F(Appends, WaitersSleepInTheLineAndHaveTheirTurnsInTheOrderTheyCame)
{
    constexpr int waiters = 4;
    for (const LineWriter& writer : lineWriters) {
        SCOPED_TRACE(writer.name);
        const QString file = rootPath(QString::fromLatin1(writer.name) + QStringLiteral(".txt"));
        writeBytes(file, {});
        std::vector<std::unique_ptr<StartedWorkstation>> started;
        {
            const std::shared_ptr<void> turn = writer.hold(file);
            for (int i = 0; i < waiters; ++i) {
                started.push_back(std::make_unique<StartedWorkstation>());
                StartedWorkstation& waiter = *started.back();
                waiter.start([&, i] {
                    // However long the others take to start.
                    os::setFileLockWait(std::chrono::minutes(5));
                    long sleepsAtStart = 0;
                    os::FileLock::beforeWaiting() = [&](const QString&) {
                        sleepsAtStart = sleepsOfThisThread();
                        waiter.meet();
                    };
                    writer.write(onTestsDataRoot(file), QByteArray::number(i) + "\r\n");
                    // Far fewer than a poll's thousands over the second it waited.
                    EXPECT_LT(sleepsOfThisThread() - sleepsAtStart, 100);
                    return true;
                });
                waiter.meet();
            }
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        QByteArray expected;
        for (int i = 0; i < waiters; ++i) {
            EXPECT_TRUE(started[std::size_t(i)]->endedWell()) << i;
            expected += QByteArray::number(i) + "\r\n";
        }
        EXPECT_EQ(readBytes(file), expected);
    }
}

// A waiter stopped in the line, before its turn came, holds up the writer after it only until the
// line finds the turn standing free: that one writes within the wait, and the stopped one writes
// when it goes on.
TEST_F(Appends, AStoppedWaiterHoldsNobodyUpBeyondItsTurn)
{
    for (const LineWriter& writer : lineWriters) {
        SCOPED_TRACE(writer.name);
        const QString file = rootPath(QString::fromLatin1(writer.name) + QStringLiteral(".txt"));
        const QString pidFile = rootPath(QStringLiteral("pysaytetty"));
        writeBytes(file, {});
        StartedWorkstation stopped;
        {
            const std::shared_ptr<void> turn = writer.hold(file);
            stopped.start([&] {
                // However long it stands stopped.
                os::setFileLockWait(std::chrono::minutes(5));
                os::FileLock::beforeWaiting() = [&](const QString&) {
                    writeBytes(onTestsDataRoot(pidFile), QByteArray::number(::getpid()));
                    stopped.meet();
                    ::raise(SIGSTOP);
                };
                writer.write(onTestsDataRoot(file), "pysaytetty\r\n");
                return true;
            });
            stopped.meet();
        }
        EXPECT_NO_THROW(writer.write(file, "seuraava\r\n"));
        ::kill(pid_t(readBytes(pidFile).toInt()), SIGCONT);
        EXPECT_TRUE(stopped.endedWell());
        EXPECT_EQ(readBytes(file), "seuraava\r\npysaytetty\r\n");
    }
}

// Every name a file may have, a lock file beside it has too: a settings file of the longest names
// takes its turns as any other, and leaves nothing beside it.
TEST_F(Appends, TheLongestNamesHaveTheirTurnsAsOthers)
{
    for (int length = 249; length <= 255; ++length) {
        const QString name = QString(length - 4, u'a') + QStringLiteral(".oma");
        const QString settings = rootPath(name);
        EXPECT_NO_THROW(addSettingsLine(settings, "a = 1\r\n")) << length;
        EXPECT_NO_THROW(os::appendToFile(settings, "b = 2\r\n")) << length;
        EXPECT_EQ(readBytes(settings), "a = 1\r\nb = 2\r\n") << length;
        EXPECT_EQ(QDir(rootPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
        QFile::remove(settings);
    }
}

// The lock file is the program's own: a user's file under its name (a hard link to the user's file,
// or a file of the user's own content) is never written into nor removed. A settings writer, which
// has no other lock, is refused with 75; an append goes on under the file's own lock.
TEST_F(Appends, AUsersFileUnderALockFilesNameIsLeftAsItIs)
{
    const QString users = rootPath(QStringLiteral("oma.txt"));
    const QString lockName = rootPath(QStringLiteral(".tiedosto.txt.lukko"));
    const QString file = rootPath(QStringLiteral("tiedosto.txt"));
    for (const bool hardLink : {true, false}) {
        SCOPED_TRACE(hardLink ? "a hard link" : "a file of its own");
        writeBytes(users, "käyttäjän tiedosto\n");
        if (hardLink)
            ASSERT_EQ(::link(QFile::encodeName(users).constData(), QFile::encodeName(lockName).constData()), 0);
        else
            writeBytes(lockName, "käyttäjän tiedosto\n");
        writeBytes(file, "vanha\r\n");

        EXPECT_EQ(raisedBy([&] { addSettingsLine(file, "uusi\r\n"); }).number(), 75);
        EXPECT_EQ(readBytes(file), "vanha\r\n");
        os::appendToFile(file, "lisatty\r\n");
        EXPECT_EQ(readBytes(file), "vanha\r\nlisatty\r\n");

        EXPECT_EQ(readBytes(users), "käyttäjän tiedosto\n");
        EXPECT_EQ(readBytes(lockName), "käyttäjän tiedosto\n");
        QFile::remove(lockName);
    }
}

// A writer given a path that is not whole (relative, empty) makes nothing before it is refused,
// in the current folder least of all.
TEST_F(Appends, APathThatIsNotWholeMakesNothing)
{
    const QString current = QDir::currentPath();
    QDir().mkpath(rootPath(QStringLiteral("nykyinen")));
    ASSERT_TRUE(QDir::setCurrent(rootPath(QStringLiteral("nykyinen"))));
    for (const QString& path : {QStringLiteral("perus.oma"), QString()}) {
        EXPECT_EQ(raisedBy([&] { addSettingsLine(path, "a = 1\r\n"); }).number(), 76) << path.toStdString();
        EXPECT_EQ(raisedBy([&] { os::appendToFile(path, "a = 1\r\n"); }).number(), 76) << path.toStdString();
    }
    EXPECT_EQ(QDir(rootPath(QStringLiteral("nykyinen"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{});
    QDir::setCurrent(current);
}

// Whoever may write a settings file may take its turn, whatever another user of it left: a lock file
// of a writer killed in its turn, one an earlier version made with its writer's umask and kept, or
// none at all after a write of a user with umask 022. In a folder that keeps its files to their
// owners, a user who may not write the file makes nothing that would keep its owner out.
TEST_F(Appends, ALockFileOfAnotherUserNeverRefusesAWrite)
{
    if (const std::optional<QString> why = Account::unavailable()) GTEST_SKIP() << why->toStdString();
    const unsigned group = 47030;
    const Account first{47031, 47031, {group}};
    const Account second{47032, 47032, {group}};
    const mode_t umaskBefore = ::umask(022);
    (void)!::chmod(QFile::encodeName(rootPath()).constData(), 0711);
    const auto give = [](const QString& path, uid_t owner, gid_t group, mode_t mode) {
        (void)!::chown(QFile::encodeName(path).constData(), owner, group);
        (void)!::chmod(QFile::encodeName(path).constData(), mode);
    };
    enum class Before { KilledInTurn, EarlierVersion, Wrote, StickyRefused };
    const struct {
        const char* name;
        Before before;
    } cases[] = {
        {"a writer killed in its turn", Before::KilledInTurn},
        {"an earlier version's lock file", Before::EarlierVersion},
        {"a write with umask 022", Before::Wrote},
        {"a refused write in a folder that keeps files to their owners", Before::StickyRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool sticky = c.before == Before::StickyRefused;
        const QString folder = rootPath(QString::fromLatin1(c.name).replace(u' ', u'_'));
        const QString settings = folder + QStringLiteral("/perus.oma");
        QDir().mkpath(folder);
        writeBytes(settings, "a = 1\r\n");
        give(folder, 0, sticky ? 0 : group, sticky ? 01777 : 02770);
        give(settings, sticky ? first.uid : 0, sticky ? first.gid : group, sticky ? 0644 : 0660);
        // The user who came first, and the one who comes after it.
        const Account& before = sticky ? second : first;
        const Account& after = sticky ? first : second;
        StartedWorkstation earlier;
        switch (c.before) {
        case Before::KilledInTurn:
            earlier.start([&] {
                const os::SettingsLock turn(onTestsDataRoot(settings));
                ::raise(SIGKILL);
                return true;
            }, before);
            EXPECT_TRUE(earlier.killedInRole());
            break;
        case Before::EarlierVersion: {
            const QString left = folder + QStringLiteral("/.perus.oma.lukko");
            writeBytes(left, QByteArray(8, '\0'));
            give(left, before.uid, before.gid, 0644);
            break;
        }
        case Before::Wrote:
        case Before::StickyRefused:
            earlier.start([&] {
                const bool refused = raisedBy([&] { addSettingsLine(onTestsDataRoot(settings), "b = 2\r\n"); }).number() == 70;
                return refused == sticky;
            }, before);
            EXPECT_TRUE(earlier.endedWell());
            break;
        }
        StartedWorkstation later;
        later.start([&] {
            addSettingsLine(onTestsDataRoot(settings), "c = 3\r\n");
            return true;
        }, after);
        EXPECT_TRUE(later.endedWell());
        EXPECT_EQ(readBytes(settings), c.before == Before::Wrote ? "a = 1\r\nb = 2\r\nc = 3\r\n" : "a = 1\r\nc = 3\r\n");
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("perus.oma")});
    }
    ::umask(umaskBefore);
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
