#pragma once
// The town map: the compact description of the free-driving town (assets/town/town.json)
// that the level builder expands into the "Town" template, dressed with the levels' own
// pieces (layout_parts.hpp). Metres on the ground written [x, z] and headings in degrees as
// in a level map (levelplay/level_map.hpp).
//
//   {"schemaVersion": 1, "name": "Bayline Town",
//    "start":  {"at": [2.5, -40], "heading": 0},              the car's spawn pose
//    "ground": {"center": [0, 0], "size": [132, 132]},        asphalt under every street
//    "streets": [{"from": [x, z], "to": [x, z], "width": 10,  a dashed centre line; at either
//                 "fromEnd": "giveWay", "toEnd": "stop",      end a stop line or a give-way line
//                 "crossings": [20]}],                         across the lane coming in; zebras
//                                                             at these metres from "from"
//    "roundabouts": [{"at": [0, 0], "radius": 15, "island": 6}],   a grass island with a kerb
//    "blocks": [{"center": [x, z], "size": [w, d], "kind": "buildings", "pavement": 3,
//                "entrances": [[x, z]]}],                     kerbed blocks: "buildings" (a
//                                                             raised pavement with houses on its
//                                                             edges), "park" (grass and trees),
//                                                             "lot" and "plaza" (at road level
//                                                             inside a pavement with gaps at the
//                                                             entrances)
//    "bayRows": [{"from": [x, z], "to": [x, z], "heading": 0, "count": 8, "size": [2.6, 5.2],
//                 "filled": 0.5}],                            painted bays, evenly from..to, a
//                                                             share of them with parked cars
//    "cars":  [{"at": [x, z], "heading": 90}],                more parked cars
//    "ramps": [{"at": [x, z], "heading": 0, "width": 4.5, "rise": 1.2, "run": 9, "top": 6}],
//                                                             up a slope, across a deck, down
//    "route": [{"drive": "forward", "speed": 6, "to": [[x, z], ...]}]}   a tour for the tests
#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "levelplay/level_map.hpp"
#include "platform/core/field_declarations.hpp"
#include "platform/core/result.hpp"

namespace bayline::tools {

enum class StreetEnd { Open, Stop, GiveWay };
enum class BlockKind { Buildings, Park, Lot, Plaza };

struct TownStreet : levelplay::MapSegment {
    float width = 10.0f;
    StreetEnd fromEnd = StreetEnd::Open;
    StreetEnd toEnd = StreetEnd::Open;
    std::vector<float> crossings;

    static void describeFields(FieldListOf<TownStreet> auto& f) {
        levelplay::MapSegment::describeFields(f);
        f.field("width", &TownStreet::width).field("fromEnd", &TownStreet::fromEnd).field("toEnd", &TownStreet::toEnd);
        f.field("crossings", &TownStreet::crossings);
    }
};

struct TownRoundabout {
    glm::vec2 at{0.0f};
    float radius = 15.0f;   // the outer edge of the ring
    float island = 6.0f;

    static void describeFields(FieldListOf<TownRoundabout> auto& f) {
        f.required("at", &TownRoundabout::at).field("radius", &TownRoundabout::radius).field("island", &TownRoundabout::island);
    }
};

struct TownBlock {
    glm::vec2 center{0.0f};
    glm::vec2 size{20.0f, 20.0f};
    BlockKind kind = BlockKind::Buildings;
    float pavement = 3.0f;
    std::vector<glm::vec2> entrances;

    static void describeFields(FieldListOf<TownBlock> auto& f) {
        f.required("center", &TownBlock::center).required("size", &TownBlock::size).required("kind", &TownBlock::kind);
        f.field("pavement", &TownBlock::pavement).field("entrances", &TownBlock::entrances);
    }
};

struct TownBayRow : levelplay::MapSegment {
    float heading = 0.0f;
    int count = 2;
    glm::vec2 size{2.6f, 5.2f};
    float filled = 0.5f;

    static void describeFields(FieldListOf<TownBayRow> auto& f) {
        levelplay::MapSegment::describeFields(f);
        f.field("heading", &TownBayRow::heading).required("count", &TownBayRow::count).field("size", &TownBayRow::size);
        f.field("filled", &TownBayRow::filled);
    }
};

struct TownRamp : levelplay::MapPose {
    float width = 4.5f;
    float rise = 1.2f;
    float run = 9.0f;   // each slope's length on the ground
    float top = 6.0f;   // the deck's length

    static void describeFields(FieldListOf<TownRamp> auto& f) {
        levelplay::MapPose::describeFields(f);
        f.field("width", &TownRamp::width).field("rise", &TownRamp::rise).field("run", &TownRamp::run).field("top", &TownRamp::top);
    }
};

struct TownMap {
    static constexpr SchemaVersion kSchemaVersion{1};

    std::string file;
    std::string name;
    levelplay::MapPose start;
    levelplay::MapLot ground;
    std::vector<TownStreet> streets;
    std::vector<TownRoundabout> roundabouts;
    std::vector<TownBlock> blocks;
    std::vector<TownBayRow> bayRows;
    std::vector<levelplay::MapPose> cars;
    std::vector<TownRamp> ramps;
    std::vector<levelplay::SolutionLeg> route;

    static void describeFields(FieldListOf<TownMap> auto& f) {
        f.required("name", &TownMap::name).required("start", &TownMap::start).required("ground", &TownMap::ground);
        f.field("streets", &TownMap::streets).field("roundabouts", &TownMap::roundabouts).field("blocks", &TownMap::blocks);
        f.field("bayRows", &TownMap::bayRows).field("cars", &TownMap::cars).field("ramps", &TownMap::ramps);
        f.field("route", &TownMap::route);
    }
};

// Sizes above 0, islands inside their ring, bay rows of at least one bay, shares from 0 to 1.
[[nodiscard]] std::vector<FieldError> validate(const TownMap& map);

// A malformed map is refused with the file and the JSON path of the field.
[[nodiscard]] Result<TownMap> loadTownMap(const std::filesystem::path& file);

// Where the town's map lives under an asset folder.
[[nodiscard]] std::filesystem::path townMapFile(const std::filesystem::path& assetDir);

}  // namespace bayline::tools

namespace bayline {
template <>
struct EnumNames<tools::StreetEnd> {
    static constexpr std::array<std::pair<tools::StreetEnd, const char*>, 3> entries{{
        {tools::StreetEnd::Open, "open"}, {tools::StreetEnd::Stop, "stop"}, {tools::StreetEnd::GiveWay, "giveWay"},
    }};
};
template <>
struct EnumNames<tools::BlockKind> {
    static constexpr std::array<std::pair<tools::BlockKind, const char*>, 4> entries{{
        {tools::BlockKind::Buildings, "buildings"}, {tools::BlockKind::Park, "park"},
        {tools::BlockKind::Lot, "lot"}, {tools::BlockKind::Plaza, "plaza"},
    }};
};
}  // namespace bayline
