#pragma once
// What every benchmark shares: its sizes from the command line, how a piece of work is timed, the
// lines that print the program's time beside the plain code's with the target their ratio is held
// to, the Google Benchmark reporter that keeps the times for those lines, and the generated
// company the program and the plain code both work on.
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
#include <map>
#include <string>
#include <vector>

namespace bench {

// ---- sizes ------------------------------------------------------------------------------------

// Every argument that is a whole number is one size, in the order given (e.g. "10000 100000");
// without any, the defaults. The other arguments stay for the benchmark library.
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
    return sizes.empty() ? defaults : sizes;
}

// ---- timing -----------------------------------------------------------------------------------

// The times of the runs in milliseconds, quickest first; `prepare` runs untimed before each.
inline std::vector<double> runTimes(int runs, const std::function<void()>& work,
                                    const std::function<void()>& prepare = {})
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        if (prepare) prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times;
}

// The quickest run: a busy machine only ever makes a run slower.
inline double quickestMilliseconds(int runs, const std::function<void()>& work,
                                   const std::function<void()>& prepare = {})
{
    return runTimes(runs, work, prepare).front();
}

inline double medianMilliseconds(int runs, const std::function<void()>& work, const std::function<void()>& prepare = {})
{
    const std::vector<double> times = runTimes(runs, work, prepare);
    return times[times.size() / 2];
}

// Milliseconds per run of work too short to time alone: the quickest of five rounds of `runs` runs.
inline double perRunMilliseconds(int runs, const std::function<void()>& work)
{
    const auto round = [&] {
        for (int i = 0; i < runs; ++i) work();
    };
    return quickestMilliseconds(5, round) / runs;
}

// ---- alternating runs -------------------------------------------------------------------------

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

// The program against the plain code, each run in turn with the other so that both meet the same
// load: the median of the runs' times and of the ratios of each pair.
struct Verdict {
    RunCost program;
    RunCost plain;
    double wallRatio = 0;
    double cpuRatio = 0;
};

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// `runs` pairs (at least five) after one untimed pair; `prepare`, when given, runs untimed before
// every run of either side. Each run starts from a heap given back to the system: neither side
// runs on memory the other's run left mapped, and each pays for the memory it takes itself.
inline Verdict alternatingRuns(int runs, const std::function<void()>& program, const std::function<void()>& plain,
                               const std::function<void()>& prepare = {})
{
    const auto run = [&](const std::function<void()>& work) {
        if (prepare) prepare();
        malloc_trim(0);
        return measuredRun(work);
    };
    run(program);
    run(plain);
    std::vector<double> programWall, programCpu, plainWall, plainCpu, wallRatios, cpuRatios;
    for (int i = 0; i < std::max(runs, 5); ++i) {
        const RunCost ours = run(program);
        const RunCost theirs = run(plain);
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

inline void printVerdictHeader(int width = 44)
{
    std::printf("%-*s %10s %10s %8s %8s %8s %8s\n", width, "(medians of alternating runs)", "program ms", "plain ms",
                "wall", "prog cpu", "plain cpu", "cpu");
}

// One line: the medians of both sides' wall and CPU times, the median wall ratio and CPU-time
// ratio, and the target the wall ratio is held to. True when it is met.
inline bool printVerdict(const char* what, const Verdict& v, double target, int width = 44)
{
    const bool met = v.wallRatio <= target;
    std::printf("%-*s %10.1f %10.1f %7.2fx %8.1f %8.1f %7.2fx  (target <= %g)%s\n", width, what, v.program.wall,
                v.plain.wall, v.wallRatio, v.program.cpu, v.plain.cpu, v.cpuRatio, target, met ? "" : "  NOT met");
    return met;
}

// ---- printing ---------------------------------------------------------------------------------

// One line: what was measured, the program's and the plain code's milliseconds, their ratio and
// the target it is held to, marked where it is missed. True when the target is met.
inline bool printRatioLine(const char* what, double program, double plain, double target, int width = 34)
{
    const double ratio = program / plain;
    std::printf("%-*s %12.1f %12.1f %7.2fx  (target <= %g)%s\n", width, what, program, plain, ratio, target,
                ratio <= target ? "" : "  NOT met");
    return ratio <= target;
}

inline void printRatioHeader(int width = 34)
{
    std::printf("%-*s %12s %12s %8s\n", width, "", "program ms", "plain ms", "ratio");
}

// The layer's time against the plain code's, by default held to at most 1.5 times.
inline void printTimedRatio(const char* what, double layer, double plain, double target = 1.5)
{
    printRatioLine(what, layer, plain, target, 44);
}

// How the program's time grows from the small size to the large one.
inline void printGrowth(const char* what, int large, int small, const char* unit, double largeMs, double smallMs)
{
    std::printf("%-44s %d / %d %s = %5.2f  (target <= 12)\n", what, large, small, unit, largeMs / smallMs);
}

// A failure the program reported while no one was there to see it.
inline void printReportedFailures(const ui::ScriptedPrompts& prompts)
{
    for (const ui::ProblemReport& problem : prompts.problems)
        std::printf("FAILURE REPORTED: %s\n", qPrintable(problem.message.simplified()));
}

// Prints where the program's rows first differ from the plain code's.
inline void printMismatch(const char* what, int size, const char* unit, const QStringList& layer,
                          const QStringList& plain)
{
    if (layer == plain) return;
    qsizetype at = 0;
    while (at < layer.size() && at < plain.size() && layer[at] == plain[at]) ++at;
    std::printf("MISMATCH: %s, %d %s, row %lld of %lld / %lld:\n  layer %s\n  plain %s\n", what, size, unit,
                qlonglong(at), qlonglong(layer.size()), qlonglong(plain.size()), qPrintable(layer.value(at)),
                qPrintable(plain.value(at)));
}

// ---- Google Benchmark runs ----------------------------------------------------------------------

// Prints the runs as the console does and keeps each benchmark's time and counters, so that main
// can print the program-to-plain-code ratios after the runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            milliseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
            for (const auto& [name, counter] : run.counters) counters[name] = counter.value;
        }
    }
    std::map<std::string, double> milliseconds;
    std::map<std::string, double> counters;
};

// The time of BM_<name>_Layer against BM_<name>_Plain (their names ending in `suffix`, such as
// "/iterations:3"), when both ran.
inline void printRatio(const RatioReporter& reporter, const char* what, const std::string& name,
                       const std::string& suffix = {}, int width = 40)
{
    const auto layer = reporter.milliseconds.find("BM_" + name + "_Layer" + suffix);
    const auto plain = reporter.milliseconds.find("BM_" + name + "_Plain" + suffix);
    if (layer != reporter.milliseconds.end() && plain != reporter.milliseconds.end())
        std::printf("%-*s layer / plain = %5.2f  (target <= 1.5)\n", width, what, layer->second / plain->second);
}

// The registered benchmarks run once for each invoice count: `prepare` makes the ledger of the
// count and checks the program's results against the plain code's (false: they differ, and the
// runs stop), `report` prints the runs' ratios. 1 when a check failed, else 0.
inline int runAtSizes(const std::vector<int>& sizes, const std::function<bool(int)>& prepare,
                      const std::function<void(const RatioReporter&)>& report)
{
    for (const int size : sizes) {
        if (!prepare(size)) return 1;
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        std::printf("\n%d invoices:\n", size);
        report(reporter);
    }
    return 0;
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

// The rows a statement reads from a database file, each as its first `columns` fields joined by
// "|" (all of them when `columns` is not given).
inline QStringList fileRows(const QString& path, const char* sql, int columns = -1)
{
    QStringList result;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &read, nullptr);
    const int count = columns < 0 ? sqlite3_column_count(read) : columns;
    while (sqlite3_step(read) == SQLITE_ROW) {
        QStringList values;
        for (int i = 0; i < count; ++i) values << plainValue(read, i).toString();
        result << values.join(u'|');
    }
    sqlite3_finalize(read);
    sqlite3_close(db);
    return result;
}

}  // namespace bench
