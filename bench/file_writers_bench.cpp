// Many workstations writing one file at once, each one write, all let go together, with the
// program's lock wait: a settings file that each writer replaces with its key added, and a log that
// each adds a record to. For each kind it prints the time of a write alone, the time per write of
// the whole line (the line's time over its writers; the median of rounds in which the program's
// line and the plain one are let go by turns, so that a busy machine weighs on both alike), the
// processor time a writer spends in its wait, and how many writers gave up in all the rounds;
// beside them the plain code: a lock file beside the file locked with flock(2), which sleeps in the
// kernel without any deadline.
//   build/bench/file_writers_bench [writers, default 200]
#include "bench.h"
#include "platform/os/files.h"
#include "platform/os/lockedfile.h"
#include "platform/os/writing.h"
#include "platform/vb/error.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Write = std::function<void(const QString& file, int writer)>;

// Where a writer tells that it has come to wait for its turn, while the waiters' cost is measured:
// the end of a pipe, -1 otherwise.
int comeToWait = -1;

void tellComeToWait()
{
    if (comeToWait >= 0) (void)!::write(comeToWait, "w", 1);
}

QByteArray keyOf(int writer)
{
    return "kirjoittaja" + QByteArray::number(writer) + " = " + QByteArray::number(writer) + "\r\n";
}

QByteArray contentOf(const QString& file)
{
    QFile read(file);
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

void programSettingsWrite(const QString& file, int writer)
{
    const os::SettingsLock turn(file);
    os::writeWholeFile(file, contentOf(file) + keyOf(writer));
}

void programAppend(const QString& file, int writer)
{
    os::appendToFile(file, keyOf(writer));
}

// The plain code: the writers meet on a lock file beside the file, each writes the whole file anew
// beside it, on the disk, and renames it into place.
void plainSettingsWrite(const QString& file, int writer)
{
    const QByteArray name = QFile::encodeName(file);
    const int lock = ::open((name + ".lukitus").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        tellComeToWait();
        ::flock(lock, LOCK_EX);
    }
    const QByteArray bytes = contentOf(file) + keyOf(writer);
    const QByteArray partial = name + ".uusi" + QByteArray::number(writer);
    const int out = ::open(partial.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    (void)!::write(out, bytes.constData(), std::size_t(bytes.size()));
    ::fsync(out);
    ::close(out);
    ::rename(partial.constData(), name.constData());
    ::close(lock);
}

// One writer's write in the line, told to the parent.
struct Outcome {
    int writer = 0;
    int error = 0;  // the run-time error that refused it, 0 when written
    double wallMs = 0;
    double cpuMs = 0;
};

Outcome writeOnce(const Write& write, const QString& file, int writer)
{
    Outcome outcome;
    outcome.writer = writer;
    const bench::RunCost cost = bench::measuredRun([&] {
        try {
            write(file, writer);
        } catch (const vb::Error& refused) {
            outcome.error = refused.number();
        }
    });
    outcome.wallMs = cost.wall;
    outcome.cpuMs = cost.cpu;
    return outcome;
}

// The median cost of one write alone, after one untimed.
bench::RunCost alone(const Write& write, const QString& file)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i <= 21; ++i) {
        const Outcome outcome = writeOnce(write, file, -1 - i);
        if (i == 0) continue;
        wall.push_back(outcome.wallMs);
        cpu.push_back(outcome.cpuMs);
    }
    return {bench::median(wall), bench::median(cpu)};
}

struct Line {
    double perWriteMs = 0;  // the line's whole time over its writers
    int refused = 0;
    int lost = 0;  // writes told done that the file does not hold
};

// Writers, each a process of its own, each waiting at a gate until the parent lets all go.
class Writers {
public:
    Writers(const Write& write, const QString& file, int count)
    {
        int ready[2];
        int gate[2];
        if (::pipe(ready) != 0 || ::pipe(gate) != 0 || ::pipe(results_) != 0) std::abort();
        for (int writer = 0; writer < count; ++writer) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(gate[1]);
                (void)!::write(ready[1], "r", 1);
                char none = 0;
                (void)!::read(gate[0], &none, 1);
                const Outcome outcome = writeOnce(write, file, writer);
                (void)!::write(results_[1], &outcome, sizeof outcome);
                ::_exit(0);
            }
            children_.push_back(child);
        }
        ::close(gate[0]);
        gate_ = gate[1];
        for (int writer = 0; writer < count; ++writer) {
            char got = 0;
            (void)!::read(ready[0], &got, 1);
        }
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~Writers()
    {
        for (const pid_t child : children_) ::waitpid(child, nullptr, 0);
        ::close(results_[0]);
        ::close(results_[1]);
    }

    void letGo() { ::close(gate_); }
    // The writers' outcomes as they end.
    std::vector<Outcome> outcomes()
    {
        std::vector<Outcome> all;
        for (std::size_t writer = 0; writer < children_.size(); ++writer) {
            Outcome outcome;
            (void)!::read(results_[0], &outcome, sizeof outcome);
            all.push_back(outcome);
        }
        return all;
    }
    // The processor time all of them have used so far, in milliseconds, to the nanosecond (the
    // scheduler's own count: the clock ticks of /proc/<pid>/stat are ten milliseconds).
    double cpuMs() const
    {
        double used = 0;
        for (const pid_t child : children_) {
            QFile schedstat(QStringLiteral("/proc/%1/schedstat").arg(child));
            if (schedstat.open(QIODevice::ReadOnly)) used += schedstat.readAll().split(' ').value(0).toDouble() / 1e6;
        }
        return used;
    }

private:
    std::vector<pid_t> children_;
    int results_[2];
    int gate_ = -1;
};

// All writers let go at once: each waits for the others' writes, within the program's wait.
Line inLine(const Write& write, const QString& file, int count)
{
    Writers writers(write, file, count);
    Line line;
    std::vector<Outcome> outcomes;
    const bench::RunCost whole = bench::measuredRun([&] {
        writers.letGo();
        outcomes = writers.outcomes();
    });
    line.perWriteMs = whole.wall / count;
    const QByteArray written = contentOf(file);
    for (const Outcome& outcome : outcomes) {
        if (outcome.error != 0) ++line.refused;
        else if (!written.contains(keyOf(outcome.writer))) ++line.lost;
    }
    return line;
}

struct Kind {
    const char* name;
    Write program;
    Write plain;
    std::function<std::shared_ptr<void>(const QString& file)> programHold;
};

struct Lines {
    Line program;
    Line plain;
};

// The program's line and the plain one let go by turns, each round on files of its own (a key of
// an earlier round would hide a loss): the median time per write, the program's refusals and losses
// of all rounds (the plain code waits without a deadline and refuses none).
constexpr int rounds = 3;

Lines byTurns(const Kind& kind, const QTemporaryDir& dir, int count)
{
    std::vector<double> programTimes;
    std::vector<double> plainTimes;
    Lines all;
    for (int round = 0; round < rounds; ++round) {
        const QString suffix = QString::number(round) + QStringLiteral(".oma");
        const Line program = inLine(kind.program, dir.filePath(QStringLiteral("ohjelman_jono") + suffix), count);
        const Line plain = inLine(kind.plain, dir.filePath(QStringLiteral("tavallinen_jono") + suffix), count);
        programTimes.push_back(program.perWriteMs);
        plainTimes.push_back(plain.perWriteMs);
        all.program.refused += program.refused;
        all.program.lost += program.lost;
    }
    all.program.perWriteMs = bench::median(programTimes);
    all.plain.perWriteMs = bench::median(plainTimes);
    return all;
}

// The processor time a waiter uses in a second of its wait: the writers wait, all of them, while
// another holds the file's turn for a long while, measured from when each has come to wait.
double waitCpuMsPerSecond(const Write& write, const std::function<std::shared_ptr<void>()>& hold, const QString& file,
                          int count)
{
    constexpr int heldSeconds = 2;
    int come[2];
    if (::pipe(come) != 0) std::abort();
    comeToWait = come[1];
    os::FileLock::beforeWaiting() = [](const QString&) { tellComeToWait(); };
    // Made before the turn is taken: a process forked while the turn is held shares its lock.
    Writers writers(write, file, count);
    std::shared_ptr<void> turn = hold();
    writers.letGo();
    for (int writer = 0; writer < count; ++writer) {
        char got = 0;
        (void)!::read(come[0], &got, 1);
    }
    // A writer tells at the first lock it finds held; what it does after that to take its place
    // in the line is its write's work, not its wait's.
    ::usleep(500'000);
    const double before = writers.cpuMs();
    ::sleep(heldSeconds);
    const double used = writers.cpuMs() - before;
    turn.reset();
    comeToWait = -1;
    os::FileLock::beforeWaiting() = {};
    ::close(come[0]);
    ::close(come[1]);
    return used / count / heldSeconds;
}

// The plain code's turn: the lock file beside the file, locked.
std::shared_ptr<void> plainHold(const QString& file)
{
    const int lock = ::open(QFile::encodeName(file + QStringLiteral(".lukitus")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ::flock(lock, LOCK_EX);
    return std::shared_ptr<void>(nullptr, [lock](void*) { ::close(lock); });
}

}  // namespace

int main(int argc, char** argv)
{
    const int writers = bench::sizesFromArguments(argc, argv, {200}).front();
    const Kind kinds[] = {
        {"settings file", programSettingsWrite, plainSettingsWrite,
         [](const QString& file) { return std::make_shared<os::SettingsLock>(file); }},
        // A log's plain code is the settings file's: it too writes the whole file anew, so that a
        // reader never meets a record cut short.
        {"appended log", programAppend, plainSettingsWrite,
         [](const QString& file) { return std::make_shared<os::FileLock>(file, true); }},
    };
    std::printf("%d writers, each one write, let go at once, %d rounds; the program's wait %lld ms\n", writers,
                rounds, static_cast<long long>(os::fileLockWait().count()));
    for (const Kind& kind : kinds) {
        QTemporaryDir dir;
        const QString programFile = dir.filePath(QStringLiteral("ohjelma.oma"));
        const QString plainFile = dir.filePath(QStringLiteral("tavallinen.oma"));
        const bench::RunCost programAlone = alone(kind.program, programFile);
        const bench::RunCost plainAlone = alone(kind.plain, plainFile);
        const Lines lines = byTurns(kind, dir, writers);
        const Line& program = lines.program;
        const Line& plain = lines.plain;
        // A wait long enough for the turn held: the waiters' cost is what is measured, not their wait.
        os::setFileLockWait(std::chrono::minutes(5));
        const double programWait = waitCpuMsPerSecond(
            kind.program, [&] { return kind.programHold(programFile); }, programFile, writers);
        const double plainWait = waitCpuMsPerSecond(kind.plain, [&] { return plainHold(plainFile); }, plainFile, writers);
        os::setFileLockWait({});
        std::printf("%s: a write alone %.2f ms (cpu %.2f ms), plain %.2f ms (cpu %.2f ms)\n", kind.name,
                    programAlone.wall, programAlone.cpu, plainAlone.wall, plainAlone.cpu);
        std::printf("%s: per write in the line %.2f ms, plain %.2f ms; a waiter's cpu %.3f ms a second, plain "
                    "%.3f ms\n",
                    kind.name, program.perWriteMs, plain.perWriteMs, programWait, plainWait);
        const QByteArray what = QByteArray(kind.name);
        // Refused only where the whole line, at the plain code's pace, would not fit the wait.
        const bool fits = plain.perWriteMs * writers < 0.8 * double(os::fileLockWait().count());
        std::printf("%s: the line %.0f ms, plain %.0f ms, of a wait of %lld ms\n", kind.name,
                    program.perWriteMs * writers, plain.perWriteMs * writers,
                    static_cast<long long>(os::fileLockWait().count()));
        if (fits) bench::printFigureVerdict((what + ", writers refused").constData(), program.refused, 0, "");
        else std::printf("%s, writers refused: %d (the line does not fit the wait)\n", kind.name, program.refused);
        bench::printFigureVerdict((what + ", writes told done and lost").constData(), program.lost, 0, "");
        bench::printFigureVerdict((what + ", per write in the line / plain").constData(),
                                  program.perWriteMs / plain.perWriteMs, 1.5, "x");
        // A poll every millisecond or two costs tens of milliseconds a second; a thousandth of a
        // processor is a waiter that sleeps.
        bench::printFigureVerdict((what + ", a waiter's cpu a second").constData(), programWait, 1, " ms");
    }
    return 0;
}
