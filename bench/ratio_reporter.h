#pragma once
// Prints the runs as the console does and keeps each benchmark's time and counters, so that main
// can print the program-to-plain-code ratios after the runs, and the failures the program
// reported during them.
#include "platform/ui/scripted_prompts.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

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

// Two times measured by a plain timing main, the program's against the plain code's, and their ratio.
inline void printTimedRatio(const char* what, double layer, double plain)
{
    std::printf("%-44s layer %8.3f ms  plain %8.3f ms  ratio %5.2f  (target <= 1.5)\n", what, layer, plain,
                layer / plain);
}

// A failure the program reported while no one was there to see it.
inline void printReportedFailures(const ui::ScriptedPrompts& prompts)
{
    for (const ui::ProblemReport& problem : prompts.problems)
        std::printf("FAILURE REPORTED: %s\n", qPrintable(problem.message.simplified()));
}
