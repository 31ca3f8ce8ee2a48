#include "support/workstations.h"
#include "support/testenv.h"

#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/jet/transaction.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/os/lockedfile.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>

SecondWorkstation::SecondWorkstation()
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) ADD_FAILURE() << "no line between the workstations";
    own_ = ends[0];
    others_ = ends[1];
}

SecondWorkstation::~SecondWorkstation()
{
    if (child_ > 0) endedWell();
    if (own_ >= 0) close(own_);
    if (others_ >= 0) close(others_);
}

void SecondWorkstation::start(const std::function<bool()>& routine)
{
    child_ = fork();
    if (child_ == 0) {
        close(own_);
        own_ = others_;
        others_ = -1;
        // No destructor of the test's objects runs here: they belong to the test's process. A
        // failed check of the routine's ends the child not well.
        const bool held = routine();
        _exit(held && !::testing::Test::HasFailure() ? 0 : 1);
    }
    close(others_);
    others_ = -1;
}

void SecondWorkstation::meet()
{
    const char here = 1;
    char there = 0;
    // An ended side has closed its end: the write fails, or the read finds the end of the line.
    if (send(own_, &here, 1, MSG_NOSIGNAL) != 1) return;
    const ssize_t read = recv(own_, &there, 1, 0);
    (void)read;
    // The other side may have written meanwhile, however short the wait.
    jet::lookAgainAtNextRead();
}

bool SecondWorkstation::endedWell()
{
    int status = 0;
    const bool ended = waitpid(child_, &status, 0) == child_;
    child_ = 0;
    jet::lookAgainAtNextRead();
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

// What a started program is told by its environment.
constexpr char roleVariable[] = "TEST_WORKSTATION_ROLE";
constexpr char rootVariable[] = "TEST_WORKSTATION_ROOT";
constexpr char lineVariable[] = "TEST_WORKSTATION_LINE";
// The number the line to the test has in a started program.
constexpr int startedLine = 100;
// What a started program sends before its first meeting: it has come to its role.
constexpr char comeToRole = 2;

bool isStarted()
{
    return qEnvironmentVariableIsSet(roleVariable);
}

// Whether the started program has come to its role.
bool& playing()
{
    static bool played = false;
    return played;
}

// Until the started program comes to its role, it rehearses what the test did before it started
// the program, on a data root of its own and with no other workstation: a loop's earlier rounds
// included. The rehearsal's failures (of checks on what the other workstation did) are not its own.
std::unique_ptr<::testing::ScopedFakeTestPartResultReporter>& rehearsal()
{
    static std::unique_ptr<::testing::ScopedFakeTestPartResultReporter> reporter;
    return reporter;
}

void rehearseUntilRole()
{
    static ::testing::TestPartResultArray unheeded;
    if (!playing() && !rehearsal())
        rehearsal() = std::make_unique<::testing::ScopedFakeTestPartResultReporter>(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &unheeded);
}

// The test's data root: the folder its environment stands drive letters for (a temporary folder
// of the test's own), never the user's home.
QString testDataRoot()
{
    const QString root = QDir::cleanPath(os::driveRoot());
    return root == QDir::cleanPath(os::homeFolder()) ? QString() : root;
}

// The environment the started program gets: this one's, less what would make its test framework
// write this one's reports or run another share of the tests, and with what it plays. Its folder
// for temporary files is one of its own, as a workstation's is, so that the work folder of its run
// is neither in the test's data root nor in its own, which it leaves when it comes to its role.
std::vector<QByteArray> startedEnvironment(const QByteArray& role, const QString& temporaryFiles, bool otherUser)
{
    std::vector<QByteArray> variables;
    for (char** variable = environ; *variable; ++variable) {
        const QByteArray text(*variable);
        if (!text.startsWith("GTEST_") && !text.startsWith("TEST_WORKSTATION_") && !text.startsWith("TEMP=")
            && !text.startsWith("TMP=") && !text.startsWith("TMPDIR=") && !(otherUser && text.startsWith("HOME=")))
            variables.push_back(text);
    }
    // Another user's home is a folder of its own.
    if (otherUser) variables.push_back("HOME=" + QFile::encodeName(temporaryFiles));
    // Also what its test body makes in the folder for temporary files (its data root, a medium's
    // folder) goes there, to be removed with it whatever ends the program.
    variables.push_back("TEMP=" + QFile::encodeName(temporaryFiles));
    variables.push_back("TMPDIR=" + QFile::encodeName(temporaryFiles));
    variables.push_back(QByteArray(roleVariable) + '=' + role);
    variables.push_back(QByteArray(rootVariable) + '=' + QFile::encodeName(testDataRoot()));
    variables.push_back(QByteArray(lineVariable) + '=' + QByteArray::number(startedLine));
    return variables;
}

QByteArray presentTestFilter()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return QByteArray("--gtest_filter=") + test->test_suite_name() + '.' + test->name();
}

QString setprivProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("setpriv"));
}

// The command that starts the test program again, through setpriv as the other user when one is
// given.
std::vector<QByteArray> startCommand(const std::optional<Account>& user)
{
    std::vector<QByteArray> command;
    if (user) {
        QByteArray groups;
        for (const unsigned group : user->groups) groups += (groups.isEmpty() ? "" : ",") + QByteArray::number(group);
        command = {QFile::encodeName(setprivProgram()), "--reuid=" + QByteArray::number(user->uid),
                   "--regid=" + QByteArray::number(user->gid),
                   groups.isEmpty() ? QByteArray("--clear-groups") : "--groups=" + groups, "--"};
    }
    command.push_back(QFile::encodeName(QCoreApplication::applicationFilePath()));
    command.push_back(presentTestFilter());
    command.push_back("--gtest_brief=1");
    return command;
}

// Starts the test program again with only the present test, the line's other end as its line to
// the test; 0 when it cannot be started.
pid_t startAgain(const QByteArray& role, int line, const QString& temporaryFiles, const std::optional<Account>& user)
{
    std::vector<QByteArray> command = startCommand(user);
    std::vector<char*> argv;
    for (QByteArray& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> variables = startedEnvironment(role, temporaryFiles, user.has_value());
    std::vector<char*> envp;
    for (QByteArray& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, line, startedLine);
    // A test before may have left this program in a folder since removed: the started one works
    // in the test's data root.
    const QByteArray folder = QFile::encodeName(testDataRoot());
    posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    pid_t child = 0;
    if (posix_spawn(&child, argv.front(), &actions, nullptr, argv.data(), envp.data()) != 0) child = 0;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// The started program's own data root and the test's, once it has moved.
struct Move {
    QString own;
    QString tests;
};
Move& moved()
{
    static Move roots;
    return roots;
}

// Moves the program's state from its own data root to the test's: the paths it holds, and the
// environment's (the folder for temporary files, say). What was opened on its own is let go; its
// own data root is removed with what the body made there, once it is sure to be the temporary
// folder the test environment made.
void moveToTestsRoot(const QString& tests)
{
    const QString own = testDataRoot();
    if (own.isEmpty() || own == tests) return;
    moved() = {own, tests};
    for (QString* path : {&gJuurenPolku, &gYrityksenHakemisto, &gOstoreskontraKanta, &gKasiteltavaTietokanta,
                          &gKortistoKanta, &gRaporttiHakemisto, &gTietojaTiedosto})
        *path = onTestsDataRoot(*path);
    gAikaleimaRs.reset();
    gAikaleimaKanta.reset();
    gKortistoRs.reset();
    gAvoimetRs.reset();
    os::setDriveRoot(tests);
    os::setRemovableMedium(onTestsDataRoot(QDir::cleanPath(os::removableMedium())));
    QList<QByteArray> names;
    for (char** variable = environ; *variable; ++variable)
        names << QByteArray(*variable).left(QByteArray(*variable).indexOf('='));
    for (const QByteArray& name : names) {
        const QString value = qEnvironmentVariable(name.constData());
        if (onTestsDataRoot(value) != value) qputenv(name.constData(), QFile::encodeName(onTestsDataRoot(value)));
    }
    if (QFileInfo(own).fileName().startsWith(QCoreApplication::applicationName() + u'-')) removeWholly(own);
}

bool isLedger(const QString& path)
{
    return path.endsWith(QLatin1String(".kvo"), Qt::CaseInsensitive);
}

[[noreturn]] void runChild(const std::function<void()>& routine, std::function<void(const QString&)> afterCommit)
{
    std::signal(SIGPIPE, SIG_IGN);
    jet::Transaction::afterCommit() = std::move(afterCommit);
    routine();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
}

// The role of the routine the present test starts now, by its place among those it starts: the
// same in the test and in the program started again with the test, which starts them in the same
// order while it rehearses.
QByteArray roleInOrder()
{
    static int started = 0;
    // Counted anew for each test, a test run again included.
    struct CountAnew : ::testing::EmptyTestEventListener {
        void OnTestStart(const ::testing::TestInfo&) override { started = 0; }
    };
    static const bool counted = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new CountAnew);
        return true;
    }();
    (void)counted;
    return "routine " + QByteArray::number(++started);
}

// Ends the program that played a routine as a program run ends, letting go of its run's work
// folder; no destructor of the test's objects runs, as the test's own process has them. What it
// printed of its failed checks goes out first.
[[noreturn]] void endPlaying(bool held)
{
    resetProgramState();
    std::fflush(nullptr);
    _exit(held && !::testing::Test::HasFailure() ? 0 : 1);
}

// The routine's result; a failure it raises ends its role as a failed check, never goes back into
// what the body was doing when it started the routine.
bool routineHeld(const std::function<bool()>& routine)
{
    try {
        return routine();
    } catch (const std::exception& failure) {
        ADD_FAILURE() << "the routine raised: " << failure.what();
    } catch (...) {
        ADD_FAILURE() << "the routine raised";
    }
    return false;
}

}  // namespace

StartedWorkstation::StartedWorkstation()
{
    if (isStarted()) {
        own_ = startedLine;
        borrowed_ = true;
        rehearseUntilRole();
        return;
    }
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        ADD_FAILURE() << "no line between the workstations";
    own_ = ends[0];
    others_ = ends[1];
}

StartedWorkstation::~StartedWorkstation()
{
    if (borrowed_) return;
    // The program may wait at a meeting: a closed line lets it past before it is waited for.
    if (own_ >= 0) close(own_);
    own_ = -1;
    if (others_ >= 0) close(others_);
    if (child_ > 0) endedWell();
    if (temporaryFiles_) removeWholly(temporaryFiles_->path());
}

std::optional<QString> Account::unavailable()
{
    // A program started as the other user is the test's, which had what it needed.
    if (isStarted()) return std::nullopt;
    if (::geteuid() != 0) return QStringLiteral("another user's program needs a test run as root");
    if (setprivProgram().isEmpty()) return QStringLiteral("another user's program needs setpriv");
    return std::nullopt;
}

void StartedWorkstation::start(const QByteArray& role, const std::optional<Account>& user)
{
    if (borrowed_) {
        EXPECT_FALSE(playing()) << "the program started to play " << qgetenv(roleVariable).constData()
                                << " came to start " << role.constData() << " after its role";
        return;
    }
    if (testDataRoot().isEmpty()) {
        ADD_FAILURE() << "a started workstation needs the test environment's data root";
        return;
    }
    if (temporaryFiles_) removeWholly(temporaryFiles_->path());
    temporaryFiles_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tyoasema-XXXXXX"));
    if (user && ::chown(QFile::encodeName(temporaryFiles_->path()).constData(), user->uid, user->gid) != 0)
        ADD_FAILURE() << "the other user's folder for temporary files could not be given to it";
    child_ = startAgain(role, others_, temporaryFiles_->path(), user);
    close(others_);
    others_ = -1;
    if (child_ == 0) {
        ADD_FAILURE() << "the test program could not be started again";
        return;
    }
    char first = 0;
    played_ = recv(own_, &first, 1, 0) == 1 && first == comeToRole;
    EXPECT_TRUE(played_) << "the started program ended before it came to " << role.constData();
}

void StartedWorkstation::start(const std::function<bool()>& routine, const std::optional<Account>& user)
{
    const QByteArray role = roleInOrder();
    if (borrowed_ && playingSecondWorkstation(role)) endPlaying(routineHeld(routine));
    start(role, user);
}

void StartedWorkstation::meet()
{
    if (borrowed_ && !playing()) return;
    const char here = 1;
    char there = 0;
    // An ended side has closed its end: the write fails, or the read finds the end of the line.
    if (send(own_, &here, 1, MSG_NOSIGNAL) != 1) return;
    const ssize_t read = recv(own_, &there, 1, 0);
    (void)read;
    // The other side may have written meanwhile, however short the wait.
    jet::lookAgainAtNextRead();
}

bool StartedWorkstation::endedWell()
{
    if (borrowed_) return !playing();
    const int status = ended();
    return played_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool StartedWorkstation::killedInRole()
{
    if (borrowed_) return !playing();
    const int status = ended();
    return played_ && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

int StartedWorkstation::ended()
{
    int status = 0;
    // Waited for once: a status read again is no program's.
    if (child_ <= 0 || waitpid(std::exchange(child_, 0), &status, 0) <= 0) return W_EXITCODE(255, 0);
    jet::lookAgainAtNextRead();
    return status;
}

void StartedWorkstation::meetAtEachLedgerCommit()
{
    jet::Transaction::afterCommit() = [this](const QString& path) {
        if (isLedger(path)) meet();
    };
}

void StartedWorkstation::keepInStep(std::initializer_list<StartedWorkstation*> programs)
{
    // A started program rehearsing the test's part has no programs of its own to keep.
    if (isStarted()) return;
    std::vector<StartedWorkstation*> running(programs);
    while (!running.empty()) {
        char step = 0;
        // One that has ended (its line closed) drops out, and is not waited for again.
        std::erase_if(running, [&step](StartedWorkstation* program) { return recv(program->own_, &step, 1, 0) != 1; });
        for (StartedWorkstation* program : running) (void)!send(program->own_, &step, 1, MSG_NOSIGNAL);
    }
}

QString onTestsDataRoot(const QString& path)
{
    const auto& [own, tests] = moved();
    if (own.isEmpty()) return path;
    if (QDir::cleanPath(path) == own) return path.endsWith(u'/') ? tests + u'/' : tests;
    const QString ownPrefix = QDir::toNativeSeparators(own + u'/');
    return path.startsWith(ownPrefix) ? QDir::toNativeSeparators(tests + u'/') + path.mid(ownPrefix.size()) : path;
}

bool playingSecondWorkstation(const QByteArray& role)
{
    if (qgetenv(roleVariable) != role || playing()) return false;
    moveToTestsRoot(qEnvironmentVariable(rootVariable));
    playing() = true;
    rehearsal().reset();
    std::signal(SIGPIPE, SIG_IGN);
    const char begins = comeToRole;
    if (send(startedLine, &begins, 1, MSG_NOSIGNAL) != 1)
        ADD_FAILURE() << "the test that started " << role.constData() << " is gone";
    return true;
}

bool runAsTwoWorkstations(const std::function<void()>& first, const std::function<void()>& second)
{
    StartedWorkstation firstProgram;
    StartedWorkstation secondProgram;
    const auto inStep = [](StartedWorkstation& program, const std::function<void()>& routine) {
        return [&program, &routine] {
            program.meetAtEachLedgerCommit();
            routine();
            return true;
        };
    };
    firstProgram.start(inStep(firstProgram, first));
    secondProgram.start(inStep(secondProgram, second));
    StartedWorkstation::keepInStep({&firstProgram, &secondProgram});
    const bool firstOk = firstProgram.endedWell();
    const bool secondOk = secondProgram.endedWell();
    return firstOk && secondOk;
}

bool whileAnotherHoldsTheWriteLock(const QString& database, const std::function<void()>& routine)
{
    StartedWorkstation other;
    other.start([&other, database] {
        jet::Database db = jet::Database::open(onTestsDataRoot(database));
        jet::Transaction writing(db, jet::Transaction::Mode::Immediate);
        other.meet();  // the lock is held
        other.meet();  // the test waits for it, or has gone on without
        writing.commit();
        return true;
    });
    other.meet();
    bool waited = false;
    const QString name = QFileInfo(database).fileName();
    {
        os::FileLock::beforeWaiting() = [&](const QString& path) {
            if (QFileInfo(path).fileName() == name && !std::exchange(waited, true)) other.meet();
        };
        const auto unhooked = qScopeGuard([] { os::FileLock::beforeWaiting() = nullptr; });
        routine();
    }
    if (!waited) other.meet();
    return other.endedWell();
}

bool killedInChild(const std::function<void()>& routine)
{
    const pid_t child = fork();
    if (child == 0) {
        routine();
        _exit(0);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFSIGNALED(status);
}

void stepAroundRenames(const std::function<void(bool renamed)>& step)
{
    os::setRename([step](const QString& from, const QString& to) {
        step(false);
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
        step(true);
        return error;
    });
}

void killAtRename(int nth, bool after)
{
    stepAroundRenames([nth, after, renames = std::make_shared<int>(0)](bool renamed) {
        if (renamed == after && ++*renames == nth) raise(SIGKILL);
    });
}

bool runKilledAfterLedgerCommit(const std::function<void()>& routine)
{
    const pid_t child = fork();
    if (child == 0)
        runChild(routine, [](const QString& path) {
            if (isLedger(path)) raise(SIGKILL);
        });
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
