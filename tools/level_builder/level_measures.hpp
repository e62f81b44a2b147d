#pragma once
// What makes a level hard, read off its map: the bay's width, the gap of a parallel park,
// the narrowest lane the solution drives through, its changes of direction and an estimate
// of its driving time. Every definition lives in level_measures.cpp, and
// measureDefinitions() says each in one sentence for the table that prints them.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "levelplay/level_map.hpp"
#include "levelplay/waypoint_driver.hpp"

namespace bayline::tools {

struct LevelMeasures {
    std::vector<std::string> kinds;           // "parallel", "reverse", "checkpoints", ...
    float bayWidth = 0.0f;                    // metres
    std::optional<float> parallelGap;         // metres; none when the bay is no parallel park
    std::optional<float> narrowestLane;       // metres; none on open ground
    int directionChanges = 0;
    float solutionSeconds = 0.0f;             // an estimate
};

// The measures read a map's `solution`: this sets it to the map's route (routeOf, ending at
// the bay's pose), so a level without an authored solution is measured on its planned path.
void routeMaps(std::vector<levelplay::LevelMap>& maps, const std::filesystem::path& assetDir);

[[nodiscard]] std::optional<float> parallelGap(const levelplay::LevelMap& map);
[[nodiscard]] std::optional<float> narrowestLane(const levelplay::LevelMap& map);
[[nodiscard]] int directionChanges(const std::vector<levelplay::SolutionLeg>& solution);
[[nodiscard]] float solutionSeconds(const levelplay::LevelMap& map, const levelplay::DriverSettings& driver = {});
[[nodiscard]] LevelMeasures measureLevel(const levelplay::LevelMap& map, const levelplay::DriverSettings& driver = {});

struct MeasureDefinition {
    std::string column;     // "Parallel gap (m)"
    std::string sentence;   // how it is measured, with the numbers the code uses
};
[[nodiscard]] std::vector<MeasureDefinition> measureDefinitions(const levelplay::DriverSettings& driver = {});

}  // namespace bayline::tools
