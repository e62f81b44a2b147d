#include "level_measures.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "levelplay/planned_route.hpp"

namespace bayline::tools {
namespace {

using levelplay::LevelMap;
using levelplay::SolutionLeg;

// ---- The definitions: every number the measures use, and nothing else decides them. ----

// The footprints the layout template gives the obstacles (layout_template.cpp): parked cars
// (and the player's car) are boxes of this size at their pose, kerbs are 0.3 m thick along
// their line, a cone stands on a 0.35 m square (its collider).
constexpr float kCarLength = 4.2f;
constexpr float kCarWidth = 1.8f;
constexpr float kKerbThickness = 0.3f;
constexpr float kConeSize = 0.35f;

// A parked car is in line with the bay when its centre lies within half a car's width of the
// bay's axis and its footprint comes within kInLineReach of the bay's painted end, whichever
// way it faces: a car across an aisle is not.
constexpr float kInLineOffset = kCarWidth * 0.5f;
constexpr float kInLineReach = 3.0f;

// The lane is measured across the path at points this far apart, out to kOpenGround on each
// side; a width above kOpenGround is open ground, not a lane. The lot's edge counts as a side
// where nothing stands nearer: the grass beyond is no obstacle, but it is off the asphalt.
constexpr float kLaneStep = 0.25f;
constexpr float kOpenGround = 12.0f;
constexpr bool kLotEdgeIsASide = true;

// The time estimate follows the waypoint driver's profile (its DriverSettings): each leg
// from a standstill, picking up at the rate it plans to brake with, at the leg's cruise
// speed, slower through bends (the bend measured over kBendSpan of path, as the driver
// does), braking to a stop at a leg's end or to parking speed into the bay; and each
// change of direction (stop, R, shift) costs kShiftSeconds.
constexpr float kBendSpan = 1.5f;
constexpr float kShiftSeconds = 1.5f;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kDegPerRad = 57.29577951308232f;

// ---- Geometry. ----

glm::vec2 rightOf(glm::vec2 forward) { return {forward.y, -forward.x}; }

// An obstacle's footprint: a box about its centre, `along` a unit vector.
struct Footprint {
    glm::vec2 centre{0.0f};
    glm::vec2 along{0.0f, 1.0f};
    float halfLength = 0.0f;
    float halfWidth = 0.0f;
};

Footprint segmentFootprint(const levelplay::MapSegment& s, float thickness) {
    const glm::vec2 d = s.to - s.from;
    return {(s.from + s.to) * 0.5f, glm::normalize(d), glm::length(d) * 0.5f, thickness * 0.5f};
}

Footprint carFootprint(const levelplay::MapPose& car) {
    return {car.at, levelplay::headingDirection(car.heading), kCarLength * 0.5f, kCarWidth * 0.5f};
}

std::vector<Footprint> obstacles(const LevelMap& map) {
    std::vector<Footprint> out;
    for (const auto& w : map.walls) out.push_back(segmentFootprint(w, w.thickness));
    for (const auto& k : map.kerbs) out.push_back(segmentFootprint(k, kKerbThickness));
    for (const auto& c : map.cars) out.push_back(carFootprint(c));
    for (glm::vec2 c : map.cones) out.push_back({c, {0.0f, 1.0f}, kConeSize * 0.5f, kConeSize * 0.5f});
    return out;
}

// Distance along a ray (unit direction) to a box; 0 from inside it.
float rayToBox(glm::vec2 from, glm::vec2 dir, const Footprint& box) {
    const glm::vec2 rel = from - box.centre;
    const glm::vec2 across = rightOf(box.along);
    const float p[2] = {glm::dot(rel, box.along), glm::dot(rel, across)};
    const float d[2] = {glm::dot(dir, box.along), glm::dot(dir, across)};
    const float half[2] = {box.halfLength, box.halfWidth};
    float enter = 0.0f, leave = kInfinity;
    for (int i = 0; i < 2; ++i) {
        if (std::abs(d[i]) < 1e-6f) {
            if (std::abs(p[i]) > half[i]) return kInfinity;
            continue;
        }
        float t0 = (-half[i] - p[i]) / d[i], t1 = (half[i] - p[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    return enter <= leave ? enter : kInfinity;
}

// Distance along a ray from inside the lot to its edge; none from outside it.
float rayToLotEdge(glm::vec2 from, glm::vec2 dir, const levelplay::MapLot& lot) {
    const glm::vec2 lo = lot.center - lot.size * 0.5f, hi = lot.center + lot.size * 0.5f;
    if (from.x < lo.x || from.y < lo.y || from.x > hi.x || from.y > hi.y) return kInfinity;
    float t = kInfinity;
    for (int i = 0; i < 2; ++i) {
        if (dir[i] > 1e-6f) t = std::min(t, (hi[i] - from[i]) / dir[i]);
        if (dir[i] < -1e-6f) t = std::min(t, (lo[i] - from[i]) / dir[i]);
    }
    return t;
}

bool insideBay(glm::vec2 p, const levelplay::MapBay& bay) {
    const glm::vec2 f = levelplay::headingDirection(bay.heading);
    const glm::vec2 rel = p - bay.at;
    return std::abs(glm::dot(rel, f)) <= bay.size.y * 0.5f && std::abs(glm::dot(rel, rightOf(f))) <= bay.size.x * 0.5f;
}

// One leg's path: from where the car stands as it begins through the leg's waypoints.
class Path {
public:
    Path(glm::vec2 from, const std::vector<glm::vec2>& to) : points_{from} {
        along_.push_back(0.0f);
        for (glm::vec2 p : to) {
            along_.push_back(along_.back() + glm::length(p - points_.back()));
            points_.push_back(p);
        }
    }
    [[nodiscard]] float length() const { return along_.back(); }
    [[nodiscard]] glm::vec2 pointAt(float s) const {
        for (std::size_t i = 1; i < points_.size(); ++i)
            if (s <= along_[i] && along_[i] > along_[i - 1]) {
                const float t = std::clamp((s - along_[i - 1]) / (along_[i] - along_[i - 1]), 0.0f, 1.0f);
                return points_[i - 1] + (points_[i] - points_[i - 1]) * t;
            }
        return points_.back();
    }
    // The way the path runs at s, over a metre of it: straight ahead where it stands still.
    [[nodiscard]] std::optional<glm::vec2> directionAt(float s) const {
        const glm::vec2 d = pointAt(std::min(s + 0.5f, length())) - pointAt(std::max(s - 0.5f, 0.0f));
        if (glm::length(d) < 1e-4f) return std::nullopt;
        return glm::normalize(d);
    }
    // 1/m, over kBendSpan.
    [[nodiscard]] float bendAt(float s) const {
        const auto u = directionAt(s - kBendSpan * 0.5f), w = directionAt(s + kBendSpan * 0.5f);
        if (!u || !w) return 0.0f;
        const float turn = std::remainder(levelplay::headingOf(*w) - levelplay::headingOf(*u), 360.0f) / kDegPerRad;
        return std::abs(turn) / kBendSpan;
    }
    // Distances along it every `step`, the end included.
    [[nodiscard]] std::vector<float> samples(float step) const {
        std::vector<float> out;
        for (float s = 0.0f; s < length(); s += step) out.push_back(s);
        out.push_back(length());
        return out;
    }

private:
    std::vector<glm::vec2> points_;
    std::vector<float> along_;
};

std::vector<Path> legPaths(const LevelMap& map) {
    std::vector<Path> out;
    glm::vec2 at = map.start.at;
    for (const auto& leg : map.solution) {
        out.emplace_back(at, leg.to);
        if (!leg.to.empty()) at = leg.to.back();
    }
    return out;
}

// Time to drive one path from a standstill to endSpeed.
float legSeconds(const Path& path, float cruise, float endSpeed, const levelplay::DriverSettings& driver) {
    const std::vector<float> s = path.samples(kLaneStep);
    std::vector<float> v(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float bend = path.bendAt(s[i]);
        v[i] = bend > 1e-4f ? std::min(cruise, std::sqrt(driver.sideways / bend)) : cruise;
    }
    v.back() = std::min(v.back(), endSpeed);
    for (std::size_t i = s.size() - 1; i-- > 0;)
        v[i] = std::min(v[i], std::sqrt(v[i + 1] * v[i + 1] + 2.0f * driver.braking * (s[i + 1] - s[i])));
    v.front() = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i)
        v[i] = std::min(v[i], std::sqrt(v[i - 1] * v[i - 1] + 2.0f * driver.braking * (s[i] - s[i - 1])));
    float seconds = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (const float ds = s[i] - s[i - 1]; ds > 0.0f) seconds += 2.0f * ds / std::max(v[i - 1] + v[i], 1e-3f);
    return seconds;
}

}  // namespace

void routeMaps(std::vector<LevelMap>& maps, const std::filesystem::path& assetDir) {
    for (auto& map : maps) map.solution = levelplay::routeOf(map, assetDir, false);
}

std::optional<float> parallelGap(const LevelMap& map) {
    const glm::vec2 axis = levelplay::headingDirection(map.bay.heading);
    const float bayHalf = map.bay.size.y * 0.5f;
    std::optional<float> ahead, behind;   // free distance from the bay's end to the near bumper
    for (const auto& car : map.cars) {
        const glm::vec2 rel = car.at - map.bay.at;
        if (std::abs(glm::dot(rel, rightOf(axis))) > kInLineOffset) continue;
        const glm::vec2 f = levelplay::headingDirection(car.heading);
        const float halfAlongAxis = std::abs(glm::dot(f, axis)) * kCarLength * 0.5f +
                                    std::abs(glm::dot(rightOf(f), axis)) * kCarWidth * 0.5f;
        const float along = glm::dot(rel, axis);
        const float free = std::abs(along) - halfAlongAxis - bayHalf;   // beyond the bay's end
        if (free > kInLineReach) continue;
        auto& side = along > 0.0f ? ahead : behind;
        side = std::min(side.value_or(kInfinity), free);
    }
    if (!ahead || !behind) return std::nullopt;
    return map.bay.size.y + *ahead + *behind;
}

std::optional<float> narrowestLane(const LevelMap& map) {
    const std::vector<Footprint> boxes = obstacles(map);
    auto side = [&](glm::vec2 from, glm::vec2 dir) {
        float t = kLotEdgeIsASide ? rayToLotEdge(from, dir, map.lot) : kInfinity;
        for (const auto& box : boxes) t = std::min(t, rayToBox(from, dir, box));
        return std::min(t, kOpenGround);
    };
    std::optional<float> narrowest;
    for (const Path& path : legPaths(map))
        for (float s : path.samples(kLaneStep)) {
            const glm::vec2 p = path.pointAt(s);
            const auto dir = path.directionAt(s);
            if (!dir || insideBay(p, map.bay)) continue;
            const glm::vec2 right = rightOf(*dir);
            const float width = side(p, right) + side(p, -right);
            if (width <= kOpenGround) narrowest = std::min(narrowest.value_or(kInfinity), width);
        }
    return narrowest;
}

int directionChanges(const std::vector<SolutionLeg>& solution) {
    int changes = 0;
    bool reverse = false;   // the car starts in forward
    for (const auto& leg : solution)
        if (leg.reverse() != reverse) {
            reverse = leg.reverse();
            ++changes;
        }
    return changes;
}

float solutionSeconds(const LevelMap& map, const levelplay::DriverSettings& driver) {
    const std::vector<Path> paths = legPaths(map);
    float seconds = static_cast<float>(directionChanges(map.solution)) * kShiftSeconds;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const SolutionLeg& leg = map.solution[i];
        const float cruise = leg.speed.value_or(leg.reverse() ? driver.reverseSpeed : driver.cruiseSpeed);
        const float end = i + 1 == paths.size() ? driver.parkingSpeed : 0.0f;
        seconds += legSeconds(paths[i], cruise, end, driver);
    }
    return seconds;
}

LevelMeasures measureLevel(const LevelMap& map, const levelplay::DriverSettings& driver) {
    LevelMeasures m;
    m.bayWidth = map.bay.size.x;
    m.parallelGap = parallelGap(map);
    m.narrowestLane = narrowestLane(map);
    m.directionChanges = directionChanges(map.solution);
    m.solutionSeconds = solutionSeconds(map, driver);
    if (m.parallelGap) m.kinds.emplace_back("parallel");
    if (std::any_of(map.solution.begin(), map.solution.end(), [](const auto& leg) { return leg.reverse(); }))
        m.kinds.emplace_back("reverse");
    if (!map.checkpoints.empty()) m.kinds.emplace_back("checkpoints");
    if (!map.cones.empty()) m.kinds.emplace_back("cones");
    if (!map.walls.empty()) m.kinds.emplace_back("walls");
    if (!map.movers.empty()) m.kinds.emplace_back("moving cars");
    return m;
}

std::vector<MeasureDefinition> measureDefinitions(const levelplay::DriverSettings& driver) {
    return {
        {"Kind", "\"parallel\" where the parallel gap below is measured, \"reverse\" where the solution has a reverse leg, "
                 "and \"checkpoints\", \"cones\", \"walls\", \"moving cars\" where the map has them."},
        {"Bay width (m)", "the painted bay's width across its axis (the map's `bay.size` x)."},
        {"Parallel gap (m)",
         fmt::format("the free distance along the bay's axis between the parked cars nearest it ahead and behind, each a "
                     "{:g} x {:g} m box at its pose, a car counting as in line when its centre is within {:g} m of the "
                     "axis and it comes within {:g} m of the bay's end; \"-\" unless there is such a car at both ends.",
                     kCarLength, kCarWidth, kInLineOffset, kInLineReach)},
        {"Narrowest lane (m)",
         fmt::format("the least free width across the solution's path, taken every {:g} m along it as the distance at "
                     "right angles to the path from the car's centre to the first obstacle on the left plus that on the "
                     "right: walls "
                     "(their own thickness), kerbs ({:g} m thick), parked cars ({:g} x {:g} m boxes), cones ({:g} m squares) "
                     "and {}, never moving cars or paint; points with the car's centre inside the bay are left out, and "
                     "\"-\" means no point narrower than {:g} m.",
                     kLaneStep, kKerbThickness, kCarLength, kCarWidth, kConeSize,
                     kLotEdgeIsASide ? "the lot's edge where nothing stands nearer (beyond it is grass, off the asphalt)"
                                     : "nothing beyond (the lot's edge does not count)",
                     kOpenGround)},
        {"Changes of direction",
         "the switches between forward and reverse legs of the solution; the car starts in forward, so a first leg in "
         "reverse counts as one."},
        {"Solution time (s)",
         fmt::format("an estimate of the driving alone, not a measured run (waits for moving cars and the park press are "
                     "not in it): each leg from a standstill at its own speed or the waypoint "
                     "driver's default ({:g} m/s forward, {:g} m/s in reverse), slower through bends ({:g} m/s² sideways), "
                     "picking up and braking at {:g} m/s² to a stop at the leg's end or to {:g} m/s into the bay, plus "
                     "{:g} s for each change of direction.",
                     driver.cruiseSpeed, driver.reverseSpeed, driver.sideways, driver.braking, driver.parkingSpeed,
                     kShiftSeconds)},
    };
}

}  // namespace bayline::tools
