/*
 * Reads level maps from JSON files and checks what their field types alone cannot. A folder load
 * filters file names by prefix, sorts them, holds them to an unbroken numbering and reads them one
 * at a time, so a map's place in the returned vector is its level index. The checks gather the
 * problems they find into one list instead of stopping at the first. The two heading helpers
 * convert between degrees and ground-plane directions and must stay inverse to each other.
 */
#include "levelplay/level_map.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "platform/core/data_file.hpp"

namespace bayline::levelplay {
namespace {

constexpr float kDegPerRad = 57.29577951308232f;

// Collects a map's problems, each at its JSON path.
class Problems {
public:
    void add(std::string path, std::string expected) { list_.push_back({std::move(path), std::move(expected)}); }
    // A number beyond float's range reads as infinity, which no heading or length may be.
    void finite(float value, const std::string& path) {
        if (!std::isfinite(value)) add(path, "a finite number");
    }
    void positive(float value, const std::string& path) {
        if (!(std::isfinite(value) && value > 0.0f)) add(path, "a number above 0");
    }
    void size(glm::vec2 value, const std::string& path) {
        if (!(std::isfinite(value.x) && std::isfinite(value.y) && value.x > 0.0f && value.y > 0.0f))
            add(path, "a width and a length above 0");
    }
    void segment(const MapSegment& s, const std::string& path) {
        // Ends less than a centimetre apart count as one point, which gives no usable direction.
        if (glm::length(s.to - s.from) < 0.01f) add(path + ".to", "a point apart from \"from\"");
    }
    template <typename T, typename F>
    void each(const std::vector<T>& items, std::string_view key, F check) {
        // The index goes into the path, so a bad height on the third wall is reported at
        // walls[2].height.
        for (std::size_t i = 0; i < items.size(); ++i) check(items[i], fmt::format("{}[{}]", key, i));
    }
    // Moves the list out, so this is the last call on a collector.
    [[nodiscard]] std::vector<FieldError> take() { return std::move(list_); }

private:
    std::vector<FieldError> list_;
};

}  // namespace

std::vector<FieldError> validate(const LevelMap& map) {
    Problems p;
    if (map.name.empty()) p.add("name", "the level's name");
    if (map.difficulty < 1 || map.difficulty > 10) p.add("difficulty", "a whole number from 1 to 10");
    p.size(map.lot.size, "lot.size");
    p.finite(map.start.heading, "start.heading");
    p.finite(map.bay.heading, "bay.heading");
    p.size(map.bay.size, "bay.size");
    // The negated form also refuses NaN, which fails both comparisons; testing for below 0 or
    // above 0.5 would let it through.
    if (!(map.tolerance >= 0.0f && map.tolerance <= 0.5f)) p.add("tolerance", "metres from 0 to 0.5");
    // Takes the base record, so the mover and checkpoint checks below can hand it their own
    // records.
    auto pose = [&p](const MapPose& pose, const std::string& at) { p.finite(pose.heading, at + ".heading"); };
    p.each(map.slots, "slots", pose);
    p.each(map.cars, "cars", pose);
    p.each(map.lines, "lines", [&p](const MapLine& line, const std::string& at) { p.segment(line, at); });
    p.each(map.walls, "walls", [&p](const MapWall& wall, const std::string& at) {
        p.segment(wall, at);
        p.positive(wall.height, at + ".height");
        p.positive(wall.thickness, at + ".thickness");
    });
    p.each(map.kerbs, "kerbs", [&p](const MapSegment& kerb, const std::string& at) { p.segment(kerb, at); });
    p.each(map.movers, "movers", [&](const MapMover& mover, const std::string& at) {
        pose(mover, at);
        if (mover.clip.empty()) p.add(at + ".clip", "the name of an animation clip");
    });
    p.each(map.checkpoints, "checkpoints", [&](const MapCheckpoint& checkpoint, const std::string& at) {
        pose(checkpoint, at);
        p.positive(checkpoint.width, at + ".width");
    });
    if (map.timeLimitMinutes && !(*map.timeLimitMinutes >= 0.0f && *map.timeLimitMinutes <= 60.0f))
        p.add("timeLimitMinutes", "whole minutes from 0 to 60");
    // An empty list is valid. [300, 200, 100, 0] passes, while three entries or a negative one are
    // reported.
    if (!map.awards.empty() && (map.awards.size() != 4 || std::any_of(map.awards.begin(), map.awards.end(), [](int n) { return n < 0; })))
        p.add("awards", "four coin awards of 0 or more, for 0, 1, 2 and 3 hits");
    p.each(map.solution, "solution", [&p](const SolutionLeg& leg, const std::string& at) {
        if (leg.speed) p.positive(*leg.speed, at + ".speed");
        if (leg.to.empty()) p.add(at + ".to", "an array of [x, z] waypoints");
    });
    return p.take();
}

// The vector's y holds ground z, so the sine goes to x: 0 degrees gives (0, 1) and 90 gives (1,
// 0).
glm::vec2 headingDirection(float headingDeg) {
    const float r = headingDeg / kDegPerRad;
    return {std::sin(r), std::cos(r)};
}

// The east part comes first in atan2 because headings are measured from +z: (1, 0) gives 90.
// Results lie within -180 to 180, so a heading of 270 comes back as -90.
float headingOf(glm::vec2 direction) { return std::atan2(direction.x, direction.y) * kDegPerRad; }

Result<LevelMap> loadLevelMap(const std::filesystem::path& file) {
    auto map = readDataFile<LevelMap>(file);
    if (!map) return map;
    map->file = file.filename().string();
    return map;
}

std::string levelMapFileName(int levelIndex, std::string_view prefix) {
    return fmt::format("{}_{:02}.json", prefix, levelIndex + 1);
}

Result<std::vector<LevelMap>> loadLevelMaps(const std::filesystem::path& folder, std::string_view prefix) {
    std::error_code ec;
    std::vector<std::string> found;
    // A folder that cannot be opened sets ec and yields no entries, so the loop is skipped and the
    // error is returned below.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(std::string(prefix) + "_") && name.ends_with(".json")) found.push_back(name);
    }
    if (ec) return Error{fmt::format("cannot list {}: {}", folder.string(), ec.message())};
    // Directory order is unspecified. Sorting as text gives level order because the numbers are
    // padded to two digits.
    std::sort(found.begin(), found.end());
    std::vector<LevelMap> maps;
    for (std::size_t i = 0; i < found.size(); ++i) {
        // With level_01.json and level_03.json, the second name is held against level_02.json and
        // the load is refused; accepting it would give the third level the second one's index.
        const std::string expected = levelMapFileName(static_cast<int>(i), prefix);
        if (found[i] != expected)
            return Error{fmt::format("{}: level maps are numbered from {} with no gap; expected {} here", found[i],
                                     levelMapFileName(0, prefix), expected)};
        auto map = loadLevelMap(folder / found[i]);
        if (!map) return Error{map.error()};
        maps.push_back(std::move(map).value());
    }
    if (maps.empty()) return Error{fmt::format("{}: no level maps ({} ...)", folder.string(), levelMapFileName(0, prefix))};
    return maps;
}

}  // namespace bayline::levelplay
