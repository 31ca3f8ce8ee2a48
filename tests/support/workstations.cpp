#include "support/workstations.h"

#include "platform/jet/transaction.h"
#include "platform/os/files.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QString>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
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
        // No destructor of the test's objects runs here: they belong to the test's process.
        _exit(routine() ? 0 : 1);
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
}

bool SecondWorkstation::endedWell()
{
    int status = 0;
    const bool ended = waitpid(child_, &status, 0) == child_;
    child_ = 0;
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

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

// Tells the other child of every commit on a ledger and waits for its own; a child that has ended
// is waited for no longer.
std::function<void(const QString&)> inStep(int tellOther, int hearOther)
{
    return [tellOther, hearOther](const QString& path) {
        if (!isLedger(path)) return;
        char step = 1;
        if (write(tellOther, &step, 1) == 1) (void)!read(hearOther, &step, 1);
    };
}

bool endedWithZero(pid_t child)
{
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool runAsTwoWorkstations(const std::function<void()>& first, const std::function<void()>& second)
{
    int toSecond[2];
    int toFirst[2];
    if (pipe(toSecond) != 0 || pipe(toFirst) != 0) return false;
    // Each child keeps only its own ends, so that the other's end reads as closed once it ends.
    const pid_t firstChild = fork();
    if (firstChild == 0) {
        close(toSecond[0]);
        close(toFirst[1]);
        runChild(first, inStep(toSecond[1], toFirst[0]));
    }
    const pid_t secondChild = fork();
    if (secondChild == 0) {
        close(toFirst[0]);
        close(toSecond[1]);
        runChild(second, inStep(toFirst[1], toSecond[0]));
    }
    for (const int end : {toSecond[0], toSecond[1], toFirst[0], toFirst[1]}) close(end);
    const bool firstOk = endedWithZero(firstChild);
    const bool secondOk = endedWithZero(secondChild);
    return firstOk && secondOk;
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
