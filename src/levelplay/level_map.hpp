#pragma once
// A level map: the compact description of one level-play layout that a designer edits
// (assets/levels/level_NN.json). The level builder expands it into the layout template the
// level scene instantiates; the waypoint driver follows its solution.
//
// Coordinates are metres on the ground plane, written [x, z]; a heading is degrees about
// the vertical axis, 0 facing +z and 90 facing +x (the car's right turns raise it).
//
//   {"schemaVersion": 1, "name": "First Bay", "description": "...", "difficulty": 1,
//    "lot":   {"center": [0, 20], "size": [30, 60]},          asphalt; grass all around
//    "start": {"at": [0, 0], "heading": 0},                   the car's start pose
//    "bay":   {"at": [0, 24], "heading": 0, "size": [3.2, 6], "stopAt": "front"},
//    "slots": [{"at": [3.4, 24], "heading": 0}],              painted neighbour slots
//    "lines": [{"from": [x, z], "to": [x, z], "color": "yellow"}],
//    "walls": [{"from": [x, z], "to": [x, z], "height": 1.2, "thickness": 0.3}],
//    "kerbs": [{"from": [x, z], "to": [x, z]}],               low concrete edges
//    "cars":  [{"at": [x, z], "heading": 0}],                 parked cars
//    "cones": [[x, z], ...],
//    "movers": [{"at": [x, z], "heading": 90, "clip": "ShuttleX10"}],   moving cars
//    "checkpoints": [{"at": [x, z], "heading": 0, "width": 6}],         in route order
//    "solution": [{"drive": "forward", "speed": 4, "to": [[x, z], ...]},
//                 {"drive": "reverse", "to": [[x, z], ...]}]}
//
// The bay's heading is the way the parked car faces. "stopAt" says which end of the bay
// the car drives towards as it parks: "front" (nose first, the default) or "back"
// (reversing in). Every list may be left out; name, lot, start, bay and solution may not.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/result.hpp"

namespace bayline {
class Value;
}

namespace bayline::levelplay {

struct MapPose {
    glm::vec2 at{0.0f};
    float headingDeg = 0.0f;
};

struct MapBay {
    MapPose pose;
    glm::vec2 size{3.2f, 6.0f};   // width across, length along the heading
    bool stopAtFront = true;
};

struct MapSegment {
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
};

struct MapLine {
    MapSegment segment;
    bool yellow = false;
};

struct MapWall {
    MapSegment segment;
    float height = 1.2f;
    float thickness = 0.3f;
};

struct MapMover {
    MapPose pose;
    std::string clip;   // an animation under assets/animations/
};

struct MapCheckpoint {
    MapPose pose;
    float width = 6.0f;
};

struct SolutionLeg {
    bool reverse = false;
    std::optional<float> speed;         // m/s; the driver's own default when absent
    std::vector<glm::vec2> points;      // waypoints in driving order
};

struct LevelMap {
    std::string file;                   // where it was read from, for messages
    std::string name;
    std::string description;
    int difficulty = 1;                 // 1 (easiest) .. 10
    glm::vec2 lotCenter{0.0f};
    glm::vec2 lotSize{30.0f, 60.0f};
    MapPose start;
    MapBay bay;
    std::vector<MapPose> slots;
    std::vector<MapLine> lines;
    std::vector<MapWall> walls;
    std::vector<MapSegment> kerbs;
    std::vector<MapPose> cars;
    std::vector<glm::vec2> cones;
    std::vector<MapMover> movers;
    std::vector<MapCheckpoint> checkpoints;
    std::vector<SolutionLeg> solution;
};

// Ground-plane helpers shared by the builder and the driver.
[[nodiscard]] glm::vec2 headingDirection(float headingDeg);   // unit [x, z]
[[nodiscard]] float headingOf(glm::vec2 direction);           // degrees

// A malformed map is refused with the file, the JSON path of the field and what was
// expected ("level_03.json: at bay.size: expected [width, length] ...").
[[nodiscard]] Result<LevelMap> parseLevelMap(const Value& document, const std::string& file);
[[nodiscard]] Result<LevelMap> loadLevelMap(const std::filesystem::path& file);

// Maps are named by the level shown to the player: index 0 is level_01.json.
[[nodiscard]] std::string levelMapFileName(int levelIndex);
// The maps of a folder in level order; refused when a number is missing or a file is bad.
[[nodiscard]] Result<std::vector<LevelMap>> loadLevelMaps(const std::filesystem::path& folder);

}  // namespace bayline::levelplay
