#pragma once
// A level map: the compact description of one level-play layout that a designer edits
// (assets/levels/level_NN.json). The level builder expands it into the layout template the
// level scene instantiates; the waypoint driver follows its route (routeOf).
//
// Coordinates are metres on the ground plane, written [x, z]; a heading is degrees about
// the vertical axis, 0 facing +z and 90 facing +x (the car's right turns raise it).
//
//   {"schemaVersion": 1, "name": "First Bay", "description": "...", "difficulty": 1,
//    "lot":   {"center": [0, 20], "size": [30, 60]},          asphalt; grass all around
//    "start": {"at": [0, 0], "heading": 0},                   the car's start pose
//    "bay":   {"at": [0, 24], "heading": 0, "size": [3.2, 6], "stopAt": "front", "facing": "either"},
//    "tolerance": 0.15,                                       metres a car may stand over a line
//    "slots": [{"at": [3.4, 24], "heading": 0}],              painted neighbour slots
//    "lines": [{"from": [x, z], "to": [x, z], "color": "yellow"}],
//    "walls": [{"from": [x, z], "to": [x, z], "height": 1.2, "thickness": 0.3, "mirror": false}],
//                                                             a mirror wall shows the scene mirrored on its bay side
//    "kerbs": [{"from": [x, z], "to": [x, z]}],               low concrete edges
//    "cars":  [{"at": [x, z], "heading": 0}],                 parked cars
//    "cones": [[x, z], ...],
//    "movers": [{"at": [x, z], "heading": 90, "clip": "ShuttleX10"}],   moving cars
//    "checkpoints": [{"at": [x, z], "heading": 0, "width": 6}],         in route order
//    "trailer": {"at": [x, z], "heading": 180},               a free trailer to couple; its
//                                                             heading is the way its drawbar points
//    "solution": [{"drive": "forward", "speed": 4, "to": [[x, z], ...]},   an authored route, where
//                 {"drive": "reverse", "to": [[x, z], ...]}],           the planner's is not driven
//    "timeLimitMinutes": 1,                                   parking challenge maps only: a timed level
//    "awards": [300, 200, 100, 0]}                            challenge maps only: coins (and experience)
//                                                             for a pass with 0, 1, 2 or 3 obstacle hits
//
// A parking challenge map (assets/challenges/challenge_NN.json) is the same record: its bay
// gets the challenge's four bay volumes and its front and back markers, its parked cars
// are obstacle cars, and its solution ends with the car standing between the markers.
//
// The bay's heading is the way the parked car faces. "stopAt" says which end of the bay
// the car drives towards as it parks: "front" (nose first, the default) or "back"
// (reversing in). The bay takes the car when its whole footprint is inside the bay's lines
// (the size, measured between the lines' centres) widened by "tolerance" on every side, and
// it lies along the bay: either way round, or with "facing": "heading" only facing the
// bay's heading (so a "stopAt": "front" bay is nose-in only, a "back" one reverse-in only).
// Every list may be left out (without a solution, the level is driven on the planner's
// path, see planned_route.hpp); name, lot, start and bay may not.
//
// Each struct below is the record of one part of the file (data_file.hpp): its members are
// the file's keys, a record that extends another (a bay is a pose with a size) has the
// other's keys too.
#include <array>
#include <concepts>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/field_declarations.hpp"
#include "platform/core/result.hpp"

namespace bayline::levelplay {

enum class StopAt { Front, Back };
enum class LineColor { White, Yellow };
enum class Drive { Forward, Reverse };
enum class BayFacing { Either, Heading };

struct MapPose {
    glm::vec2 at{0.0f};
    float heading = 0.0f;   // degrees

    template <typename Owner>
        requires std::derived_from<Owner, MapPose>
    static void describeFields(FieldList<Owner>& f) {
        f.required("at", &MapPose::at).field("heading", &MapPose::heading);
    }
};

struct MapBay : MapPose {
    glm::vec2 size{3.2f, 6.0f};   // width across, length along the heading
    StopAt stopAt = StopAt::Front;
    BayFacing facing = BayFacing::Either;

    static void describeFields(FieldListOf<MapBay> auto& f) {
        MapPose::describeFields(f);
        f.field("size", &MapBay::size).field("stopAt", &MapBay::stopAt).field("facing", &MapBay::facing);
    }
};

struct MapLot {
    glm::vec2 center{0.0f};
    glm::vec2 size{30.0f, 60.0f};

    static void describeFields(FieldListOf<MapLot> auto& f) {
        f.field("center", &MapLot::center).required("size", &MapLot::size);
    }
};

struct MapSegment {
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};

    template <typename Owner>
        requires std::derived_from<Owner, MapSegment>
    static void describeFields(FieldList<Owner>& f) {
        f.required("from", &MapSegment::from).required("to", &MapSegment::to);
    }
};

struct MapLine : MapSegment {
    LineColor color = LineColor::White;

    static void describeFields(FieldListOf<MapLine> auto& f) {
        MapSegment::describeFields(f);
        f.field("color", &MapLine::color);
    }
};

struct MapWall : MapSegment {
    float height = 1.2f;
    float thickness = 0.3f;
    bool mirror = false;   // a mirror on the face towards the bay, to see the car in

    static void describeFields(FieldListOf<MapWall> auto& f) {
        MapSegment::describeFields(f);
        f.field("height", &MapWall::height).field("thickness", &MapWall::thickness).field("mirror", &MapWall::mirror);
    }
};

struct MapMover : MapPose {
    std::string clip;   // an animation under assets/animations/

    static void describeFields(FieldListOf<MapMover> auto& f) {
        MapPose::describeFields(f);
        f.required("clip", &MapMover::clip);
    }
};

struct MapCheckpoint : MapPose {
    float width = 6.0f;

    static void describeFields(FieldListOf<MapCheckpoint> auto& f) {
        MapPose::describeFields(f);
        f.field("width", &MapCheckpoint::width);
    }
};

struct SolutionLeg {
    Drive drive = Drive::Forward;
    std::optional<float> speed;         // m/s; the driver's own default when absent
    std::vector<glm::vec2> to;          // waypoints in driving order
    // The car's heading at each waypoint, degrees, where a planner gave it (never read from
    // a map): with it the driver follows the path of the axle that steers the car's line.
    std::vector<float> headingsDeg = {};

    [[nodiscard]] bool reverse() const { return drive == Drive::Reverse; }
    [[nodiscard]] bool hasHeadings() const { return !to.empty() && headingsDeg.size() == to.size(); }

    static void describeFields(FieldListOf<SolutionLeg> auto& f) {
        f.required("drive", &SolutionLeg::drive).field("speed", &SolutionLeg::speed).required("to", &SolutionLeg::to);
    }
};

struct LevelMap {
    static constexpr SchemaVersion kSchemaVersion{1};

    std::string file;                   // where it was read from, for messages
    std::string name;
    std::string description;
    int difficulty = 1;                 // 1 (easiest) .. 10
    MapLot lot;
    MapPose start;
    MapBay bay;
    float tolerance = 0.15f;            // metres over the bay's lines still counted as inside
    std::vector<MapPose> slots;
    std::vector<MapLine> lines;
    std::vector<MapWall> walls;
    std::vector<MapSegment> kerbs;
    std::vector<MapPose> cars;
    std::vector<glm::vec2> cones;
    std::vector<MapMover> movers;
    std::vector<MapCheckpoint> checkpoints;
    std::optional<MapPose> trailer;     // the trailer's centre; the car backs onto its hitch
    std::vector<SolutionLeg> solution;   // empty: the route is planned
    std::optional<float> timeLimitMinutes;   // challenge: the clock's minutes (it adds 59 seconds)
    std::vector<int> awards;                 // challenge: coins for 0..3 hits; empty keeps the manager's own

    static void describeFields(FieldListOf<LevelMap> auto& f) {
        f.required("name", &LevelMap::name).field("description", &LevelMap::description);
        f.field("difficulty", &LevelMap::difficulty).required("lot", &LevelMap::lot);
        f.required("start", &LevelMap::start).required("bay", &LevelMap::bay).field("tolerance", &LevelMap::tolerance);
        f.field("slots", &LevelMap::slots).field("lines", &LevelMap::lines).field("walls", &LevelMap::walls);
        f.field("kerbs", &LevelMap::kerbs).field("cars", &LevelMap::cars).field("cones", &LevelMap::cones);
        f.field("movers", &LevelMap::movers).field("checkpoints", &LevelMap::checkpoints);
        f.field("trailer", &LevelMap::trailer);
        f.field("solution", &LevelMap::solution).field("timeLimitMinutes", &LevelMap::timeLimitMinutes);
        f.field("awards", &LevelMap::awards);
    }
};

// What the field types cannot say: sizes above 0, segments of some length, legs with waypoints.
[[nodiscard]] std::vector<FieldError> validate(const LevelMap& map);

// Ground-plane helpers shared by the builder and the driver.
[[nodiscard]] glm::vec2 headingDirection(float headingDeg);   // unit [x, z]
[[nodiscard]] float headingOf(glm::vec2 direction);           // degrees

// A map through readDataFile, named by its file name (LevelMap::file). A malformed map is
// refused with the file, the JSON path of the field and what was expected
// (".../level_03.json: at bay.size: expected a width and a length above 0").
[[nodiscard]] Result<LevelMap> loadLevelMap(const std::filesystem::path& file);

// Maps are named by the level shown to the player: index 0 is level_01.json (or, for
// another kind of map, PREFIX_01.json).
[[nodiscard]] std::string levelMapFileName(int levelIndex, std::string_view prefix = "level");
// The maps of a folder in level order; refused when a number is missing or a file is bad.
[[nodiscard]] Result<std::vector<LevelMap>> loadLevelMaps(const std::filesystem::path& folder,
                                                         std::string_view prefix = "level");

}  // namespace bayline::levelplay

namespace bayline {
template <>
struct EnumNames<levelplay::StopAt> {
    static constexpr std::array<std::pair<levelplay::StopAt, const char*>, 2> entries{{
        {levelplay::StopAt::Front, "front"}, {levelplay::StopAt::Back, "back"},
    }};
};
template <>
struct EnumNames<levelplay::LineColor> {
    static constexpr std::array<std::pair<levelplay::LineColor, const char*>, 2> entries{{
        {levelplay::LineColor::White, "white"}, {levelplay::LineColor::Yellow, "yellow"},
    }};
};
template <>
struct EnumNames<levelplay::BayFacing> {
    static constexpr std::array<std::pair<levelplay::BayFacing, const char*>, 2> entries{{
        {levelplay::BayFacing::Either, "either"}, {levelplay::BayFacing::Heading, "heading"},
    }};
};
template <>
struct EnumNames<levelplay::Drive> {
    static constexpr std::array<std::pair<levelplay::Drive, const char*>, 2> entries{{
        {levelplay::Drive::Forward, "forward"}, {levelplay::Drive::Reverse, "reverse"},
    }};
};
}  // namespace bayline
