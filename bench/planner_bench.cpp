// Planning time of the parking planner: every shipped level and challenge map planned
// from its start pose to its bay (through its checkpoints), one benchmark per map, each
// with the nodes its search expanded. After the table, the median and the worst plan over
// all maps against their budgets (50 ms and 250 ms on one core), and the median number of
// nodes, as ratio lines for scripts/bench.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "levelplay/level_map.hpp"
#include "levelplay/planned_route.hpp"
#include "planner/median.hpp"

namespace {

using namespace bayline;
using Clock = std::chrono::steady_clock;

constexpr double kMedianBudgetUs = 50'000.0;
constexpr double kWorstBudgetUs = 250'000.0;

struct MapResult {
    double slowestUs = 0.0;   // the slowest of the benchmark's iterations
    double meanUs = 0.0;
    int nodes = 0;
};
std::vector<MapResult> results;

void planFromStart(benchmark::State& state, const levelplay::LevelMap& map, std::size_t slot) {
    int nodes = 0;
    bool found = false;
    double totalUs = 0.0;
    double slowestUs = 0.0;
    for (auto _ : state) {
        const auto began = Clock::now();
        const planner::Plan plan = levelplay::planLevel(map, BAYLINE_ASSET_DIR);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - began).count();
        benchmark::DoNotOptimize(plan.length);
        totalUs += us;
        slowestUs = std::max(slowestUs, us);
        nodes = plan.nodesExpanded;
        found = plan.found;
    }
    state.counters["nodes"] = nodes;
    state.counters["found"] = found ? 1 : 0;
    results[slot] = {slowestUs, totalUs / static_cast<double>(state.iterations()), nodes};
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<levelplay::LevelMap> maps;
    const std::filesystem::path assets(BAYLINE_ASSET_DIR);
    for (const auto& [folder, prefix] : {std::pair{"levels", "level"}, std::pair{"challenges", "challenge"}}) {
        auto loaded = levelplay::loadLevelMaps(assets / folder, prefix);
        if (!loaded) {
            std::fprintf(stderr, "planner_bench: %s\n", loaded.error().c_str());
            return 1;
        }
        for (auto& map : loaded.value()) maps.push_back(std::move(map));
    }
    results.resize(maps.size());
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const std::string name = "BM_PlanFromStart/" + std::filesystem::path(maps[i].file).stem().string();
        benchmark::RegisterBenchmark(name.c_str(), [&maps, i](benchmark::State& s) { planFromStart(s, maps[i], i); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.2);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::vector<double> means, nodes;
    double worst = 0.0;
    for (const auto& r : results) {
        if (r.meanUs <= 0.0) continue;   // filtered out
        means.push_back(r.meanUs);
        nodes.push_back(r.nodes);
        worst = std::max(worst, r.slowestUs);
    }
    if (means.empty()) return 0;
    const double median = planner::medianOf(means);
    std::printf("ratio|planning a map from its start, median of %zu maps, against 50 ms|%.1f|%.1f|%.3f|1\n", means.size(),
                median, kMedianBudgetUs, median / kMedianBudgetUs);
    std::printf("ratio|planning a map from its start, the worst plan, against 250 ms|%.1f|%.1f|%.3f|1\n", worst,
                kWorstBudgetUs, worst / kWorstBudgetUs);
    std::printf("nodes|median nodes expanded per plan|%.0f\n", planner::medianOf(nodes));
    return 0;
}
