#pragma once
// The pieces every kind of layout is built of (level-play and parking challenge): value
// helpers for objects and components, and the lot's ground, markings, walls, kerbs, cones,
// parked cars and surroundings, as layout_template.cpp makes them.
#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "levelplay/level_map.hpp"
#include "platform/core/value.hpp"

namespace bayline::tools {
namespace parts {

inline constexpr float kCarRootHeight = 0.6f;   // the car template's root above the ground at rest

// Numbers rounded to 0.1 mm, so generated files read well and never differ by platform.
[[nodiscard]] Value num(float v);
[[nodiscard]] Value vec3(float x, float y, float z);
[[nodiscard]] Value transform(glm::vec3 position, float headingDeg, std::optional<glm::vec3> scale = std::nullopt);
[[nodiscard]] Value component(std::string type, Value::Object fields = {});
[[nodiscard]] Value renderer(const char* mesh, const char* material);
[[nodiscard]] Value object(std::string name, Value t, Value::Array components = {}, Value::Array children = {});
// A group object; nothing when it would be empty.
void addGroup(Value::Array& out, const char* name, Value::Array children, Value::Array components = {});
// A box lying along a ground segment.
[[nodiscard]] Value segmentBox(std::string name, const levelplay::MapSegment& s, float bottom, float height,
                               float thickness, const char* material, bool solid);
[[nodiscard]] glm::vec3 ground(glm::vec2 at, float y);
[[nodiscard]] Value lotGround(const levelplay::LevelMap& map);
[[nodiscard]] Value grass(const levelplay::LevelMap& map);
// The side lines and the end line of a slot.
void slotLines(const levelplay::MapPose& pose, glm::vec2 size, Value::Array& out);
[[nodiscard]] Value::Array markings(const levelplay::LevelMap& map);
// A car-shaped obstacle (one box collider, body, cabin, tyres) with extra components and parts.
[[nodiscard]] Value carShape(std::string name, const levelplay::MapPose& pose, Value::Array extra,
                             Value::Array extraChildren = {});
[[nodiscard]] Value::Array cones(const levelplay::LevelMap& map);
[[nodiscard]] Value::Array walls(const levelplay::LevelMap& map);
[[nodiscard]] Value::Array kerbs(const levelplay::LevelMap& map);

// A map's free trailer (the Trailer template), the camera zone in front of its hitch and
// the hint arrow over it. `checkPoints` is the group the zone reveals ("" for none).
inline constexpr float kTrailerHitchAhead = 2.5f;   // metres from the trailer's centre to its hitch
[[nodiscard]] glm::vec2 trailerHitch(const levelplay::MapPose& trailer);
[[nodiscard]] Value::Array trailerParts(const levelplay::MapPose& trailer, const std::string& arrowPath,
                                        const std::string& checkPoints);

// A seeded sequence, so every build of a map places its scenery the same way.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float next(float lo, float hi) {   // xorshift32: the same numbers on every platform
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return lo + (hi - lo) * static_cast<float>(state_ % 100000u) / 100000.0f;
    }

private:
    std::uint32_t state_;
};

// Scenery pieces: a tree (solid trunk, crown of scenery), a street lamp whose arm reaches
// along its facing, a planter and a striped bollard (scenery only).
[[nodiscard]] Value tree(std::string name, glm::vec2 at, Scatter& r);
[[nodiscard]] Value lamp(std::string name, glm::vec2 at, float facingDeg);
[[nodiscard]] Value planter(std::string name, glm::vec2 at);
[[nodiscard]] Value bollard(std::string name, glm::vec2 at);
// Parked cars come in a few everyday paints, chosen by name so a rebuild gives the same lot.
[[nodiscard]] std::string parkedPaint(const std::string& name);

}  // namespace parts

// Trees, lamps and town blocks off the lot, the same for every build of a map.
[[nodiscard]] Value::Array surroundings(const levelplay::LevelMap& map, int levelIndex);

}  // namespace bayline::tools
