#pragma once
// The console table of Google Benchmark, then one line per ratio the program measures, for
// scripts/bench to gather into its table:
//   ratio|LABEL|ENGINE_US|BASELINE_US|RATIO|TARGET   (TARGET 0: for information, no target)
// A ratio comes either from two benchmarks of the same run (their real times per
// iteration) or from counters one benchmark measured side by side.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bayline::bench {

// A ratio reported for information, with no target to meet.
inline constexpr double kNoTarget = 0.0;

struct RunRatio {
    std::string label;
    std::string engineRun;     // full benchmark names, e.g. "BM_StoreGet"
    std::string baselineRun;
    double target;             // the highest ratio the game allows itself, or kNoTarget
};

struct CounterRatio {
    std::string label;
    std::string run;
    std::string engineCounter;   // microseconds
    std::string baselineCounter;
    double target;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Plain text: the ratio lines must start their line for scripts/bench to find them.
    RatioReporter(std::vector<RunRatio> runs, std::vector<CounterRatio> counters)
        : ConsoleReporter(OO_Tabular), runs_(std::move(runs)), counters_(std::move(counters)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const std::string name = r.benchmark_name();
            // Times in the run's unit; in microseconds here.
            const double toUs = 1e6 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            timesUs_[name] = r.GetAdjustedRealTime() * toUs;
            for (const auto& [counter, value] : r.counters) counterValues_[name][counter] = value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const RunRatio& r : runs_) {
            const auto engine = timesUs_.find(r.engineRun);
            const auto base = timesUs_.find(r.baselineRun);
            if (engine != timesUs_.end() && base != timesUs_.end() && base->second > 0.0)
                print(r.label, engine->second, base->second, r.target);
        }
        for (const CounterRatio& c : counters_) {
            const auto run = counterValues_.find(c.run);
            if (run == counterValues_.end()) continue;
            const auto engine = run->second.find(c.engineCounter);
            const auto base = run->second.find(c.baselineCounter);
            if (engine != run->second.end() && base != run->second.end() && base->second > 0.0)
                print(c.label, engine->second, base->second, c.target);
        }
    }

private:
    static void print(const std::string& label, double engineUs, double baseUs, double target) {
        std::printf("ratio|%s|%.3f|%.3f|%.3f|%.2f\n", label.c_str(), engineUs, baseUs, engineUs / baseUs, target);
        std::fflush(stdout);
    }

    std::vector<RunRatio> runs_;
    std::vector<CounterRatio> counters_;
    std::map<std::string, double> timesUs_;
    std::map<std::string, std::map<std::string, double>> counterValues_;
};

// benchmark's main, with the ratios printed at the end.
inline int runWithRatios(int argc, char** argv, std::vector<RunRatio> runs, std::vector<CounterRatio> counters) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(std::move(runs), std::move(counters));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bayline::bench
