#pragma once
// What every benchmark shares: its sizes from the command line; how a line is timed, the program's
// runs alternating with the plain code's; the lines that print both sides' times, their ratios and
// the target each line is held to with its verdict; and the generated company the program and the
// plain code both work on.
#include "core/globals.h"
#include "core/tietokanta.h"
#include "plain_ledger.h"
#include "platform/jet/connection.h"
#include "platform/jet/database.h"
#include "platform/jet/functions.h"
#include "platform/ui/scripted_prompts.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace bench {

// ---- sizes ------------------------------------------------------------------------------------

// A run for the checks alone, as the test command makes one of every benchmark (BENCH_ONCE set):
// the smallest size, each side of a line run once, no line judged. A check that cannot agree, a
// crash or an abort at the exit still fails it.
inline bool onlyOnce()
{
    static const bool once = !qEnvironmentVariableIsEmpty("BENCH_ONCE");
    return once;
}

// Every argument that is a whole number is one size, in the order given (e.g. "10000 100000");
// without any, the defaults, or the smallest of them in a run for the checks alone. The other
// arguments stay for the benchmark library.
inline std::vector<int> sizesFromArguments(int& argc, char** argv, std::vector<int> defaults)
{
    std::vector<int> sizes;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (end != argv[i] && *end == '\0' && size > 0)
            sizes.push_back(static_cast<int>(size));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    if (!sizes.empty()) return sizes;
    if (onlyOnce()) return {*std::min_element(defaults.begin(), defaults.end())};
    return defaults;
}

// ---- timing -----------------------------------------------------------------------------------

// The process's CPU time in milliseconds: a run's own work, whatever else the machine does.
inline double cpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct RunCost {
    double wall = 0;  // milliseconds
    double cpu = 0;
};

inline RunCost measuredRun(const std::function<void()>& work)
{
    QElapsedTimer timer;
    const double cpuStart = cpuMilliseconds();
    timer.start();
    work();
    return {double(timer.nsecsElapsed()) / 1e6, cpuMilliseconds() - cpuStart};
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One side of a line: its work, what readies each of its runs untimed (a fresh copy of a file, a
// window closed), and how many calls of the work one timed run makes, for work too short to time
// alone; its times are per call.
struct Side {
    std::function<void()> work;
    std::function<void()> prepare = {};
    int calls = 1;
};

// One timed run of a side. Each run starts from a heap given back to the system: no run works
// on memory another left mapped, and each pays for the memory it takes itself.
inline RunCost sideRun(const Side& side)
{
    if (side.prepare) side.prepare();
    malloc_trim(0);
    const RunCost cost = measuredRun([&] {
        for (int call = 0; call < side.calls; ++call) side.work();
    });
    return {cost.wall / side.calls, cost.cpu / side.calls};
}

// The medians of `runs` runs (at least five) after one untimed run: a line held to a time of its
// own, with no plain code beside it.
inline RunCost medianRun(int runs, const Side& side)
{
    if (onlyOnce()) return sideRun(side);
    sideRun(side);
    std::vector<double> wall, cpu;
    for (int i = 0; i < std::max(runs, 5); ++i) {
        const RunCost cost = sideRun(side);
        wall.push_back(cost.wall);
        cpu.push_back(cost.cpu);
    }
    return {median(wall), median(cpu)};
}

// ---- alternating runs -------------------------------------------------------------------------

// The program against the plain code, each run in turn with the other so that both meet the same
// load: the median of the runs' times and of the ratios of each pair.
struct Verdict {
    RunCost program;
    RunCost plain;
    double wallRatio = 0;
    double cpuRatio = 0;
};

// `runs` pairs (at least five) after one untimed pair, the program's run first in each.
inline Verdict alternatingRuns(int runs, const Side& program, const Side& plain)
{
    if (onlyOnce()) {
        const RunCost ours = sideRun(program);
        const RunCost theirs = sideRun(plain);
        return {ours, theirs, ours.wall / theirs.wall, ours.cpu / theirs.cpu};
    }
    sideRun(program);
    sideRun(plain);
    std::vector<double> programWall, programCpu, plainWall, plainCpu, wallRatios, cpuRatios;
    for (int i = 0; i < std::max(runs, 5); ++i) {
        const RunCost ours = sideRun(program);
        const RunCost theirs = sideRun(plain);
        programWall.push_back(ours.wall);
        programCpu.push_back(ours.cpu);
        plainWall.push_back(theirs.wall);
        plainCpu.push_back(theirs.cpu);
        wallRatios.push_back(ours.wall / theirs.wall);
        cpuRatios.push_back(ours.cpu / theirs.cpu);
    }
    return {{median(programWall), median(programCpu)},
            {median(plainWall), median(plainCpu)},
            median(wallRatios),
            median(cpuRatios)};
}

// The same, both sides readied by the same `prepare`.
inline Verdict alternatingRuns(int runs, const std::function<void()>& program, const std::function<void()>& plain,
                               const std::function<void()>& prepare = {})
{
    return alternatingRuns(runs, Side{program, prepare}, Side{plain, prepare});
}

// ---- printing ---------------------------------------------------------------------------------

// Every line ends in its target and whether it was met; a run for the checks alone judges none.
inline const char* verdictText(bool met)
{
    if (onlyOnce()) return "not judged (one run)";
    return met ? "met" : "NOT met";
}

inline void printVerdictHeader(int width = 44)
{
    std::printf("%-*s %10s %10s %8s %9s %9s %8s\n", width, "(medians of alternating runs)", "program ms", "plain ms",
                "wall", "prog cpu", "plain cpu", "cpu");
}

// One line: the medians of both sides' wall and CPU times, the median wall ratio and CPU-time
// ratio, and the target the wall ratio is held to. True when it is met.
inline bool printVerdict(const char* what, const Verdict& v, double target, int width = 44)
{
    const bool met = onlyOnce() || v.wallRatio <= target;
    std::printf("%-*s %10.1f %10.1f %7.2fx %9.1f %9.1f %7.2fx  target <= %gx: %s\n", width, what, v.program.wall,
                v.plain.wall, v.wallRatio, v.program.cpu, v.plain.cpu, v.cpuRatio, target, verdictText(met));
    return met;
}

// The same line judged by its CPU-time ratio: for sides so alike that the load of other programs
// on the machine moves their wall ratio more than their code does.
inline bool printCpuVerdict(const char* what, const Verdict& v, double target, int width = 44)
{
    const bool met = onlyOnce() || v.cpuRatio <= target;
    std::printf("%-*s %10.1f %10.1f %7.2fx %9.1f %9.1f %7.2fx  target cpu <= %gx: %s\n", width, what, v.program.wall,
                v.plain.wall, v.wallRatio, v.program.cpu, v.plain.cpu, v.cpuRatio, target, verdictText(met));
    return met;
}

// One line held to a time of its own: the median wall and CPU time against the limit on the
// wall time. True when it is met.
inline bool printTimeVerdict(const char* what, const RunCost& cost, double limitMs, int width = 44)
{
    const bool met = onlyOnce() || cost.wall < limitMs;
    std::printf("%-*s %10.1f ms (cpu %.1f ms)  target < %g ms: %s\n", width, what, cost.wall, cost.cpu, limitMs,
                verdictText(met));
    return met;
}

// One line held to a figure of another kind (a ratio of memory, a count): its value against the
// largest it may be. True when it is met.
inline bool printFigureVerdict(const char* what, double value, double target, const char* unit, int width = 44)
{
    const bool met = onlyOnce() || value <= target;
    std::printf("%-*s %10.2f%s  target <= %g%s: %s\n", width, what, value, unit, target, unit, verdictText(met));
    return met;
}

// How the program's time grows from the small size to the large one, held to at most 12 times
// unless another target is given.
inline bool printGrowth(const char* what, int large, int small, const char* unit, double largeMs, double smallMs,
                        double target = 12)
{
    const QByteArray line = QStringLiteral("%1, %2 / %3 %4").arg(QString::fromUtf8(what)).arg(large).arg(small)
                                .arg(QString::fromUtf8(unit)).toUtf8();
    return printFigureVerdict(line.constData(), largeMs / smallMs, target, "x");
}

// A failure the program reported while no one was there to see it.
inline void printReportedFailures(const ui::ScriptedPrompts& prompts)
{
    for (const ui::ProblemReport& problem : prompts.problems)
        std::printf("FAILURE REPORTED: %s\n", qPrintable(problem.message.simplified()));
}

// Prints where the program's rows first differ from the plain code's; true when they do not.
inline bool printMismatch(const char* what, int size, const char* unit, const QStringList& layer,
                          const QStringList& plain)
{
    if (layer == plain) return true;
    qsizetype at = 0;
    while (at < layer.size() && at < plain.size() && layer[at] == plain[at]) ++at;
    std::printf("MISMATCH: %s, %d %s, row %lld of %lld / %lld:\n  layer %s\n  plain %s\n", what, size, unit,
                qlonglong(at), qlonglong(layer.size()), qlonglong(plain.size()), qPrintable(layer.value(at)),
                qPrintable(plain.value(at)));
    return false;
}

// ---- the generated company ----------------------------------------------------------------------

struct Company {
    QString folder;
    QString ledger;
};

// A company of its own folder under `root`, named by its size, with a new ledger that `fill`
// writes through plain SQLite.
inline Company newCompany(const QTemporaryDir& root, int size, const std::function<void(sqlite3*)>& fill)
{
    Company company;
    company.folder = QDir::toNativeSeparators(root.filePath(QString::number(size)) + QLatin1Char('/'));
    QDir().mkpath(company.folder);
    company.ledger = company.folder + QStringLiteral("bench.kvo");
    LuoTietokanta(company.ledger);
    jet::Database db = jet::Database::open(company.ledger);
    fill(db.connection()->db());
    return company;
}

inline void enterCompany(const Company& company)
{
    gYrityksenHakemisto = company.folder;
    gOstoreskontraKanta = company.ledger;
}

// A database of the company opened by the plain code, with the functions its SQL calls.
inline sqlite3* openPlain(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    jet::registerJetFunctions(db);
    return db;
}

// Reads every field of the statement's current row in the type it is stored in, as code that
// shows the row would.
inline void readRow(sqlite3_stmt* statement)
{
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        if (sqlite3_column_type(statement, i) == SQLITE_TEXT)
            benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
        else
            benchmark::DoNotOptimize(sqlite3_column_double(statement, i));
    }
}

// The rows a statement reads from a database file, each as its first `columns` fields joined by
// "|" (all of them when `columns` is not given). The connection knows the functions and the
// collation the program's files declare, so that a statement on the program's tables can agree
// with one on the plain code's; a statement that fails gives one row naming its error, which no
// other side's rows agree with.
inline QStringList fileRows(const QString& path, const char* sql, int columns = -1)
{
    QStringList result;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    jet::registerJetFunctions(db);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &read, nullptr);
    const int count = columns < 0 ? sqlite3_column_count(read) : columns;
    int step = SQLITE_DONE;
    while ((step = sqlite3_step(read)) == SQLITE_ROW) {
        QStringList values;
        for (int i = 0; i < count; ++i) values << plainValue(read, i).toString();
        result << values.join(u'|');
    }
    if (step != SQLITE_DONE)
        result = {QStringLiteral("ERROR in %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db)))};
    sqlite3_finalize(read);
    sqlite3_close(db);
    return result;
}

}  // namespace bench
