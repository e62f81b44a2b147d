/*
 * Reads the town's JSON description and lists the values that the town builder cannot work with.
 * loadTownMap leaves the parsing to readDataFile and then notes the bare file name in the map.
 * validate does not stop at the first problem: it gathers one entry per failed check, with the
 * field's JSON path and what was expected there.
 */
#include "town_map.hpp"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/data_file.hpp"

namespace bayline::tools {
namespace {

// The finite test is there for infinity, which would pass v > 0; NaN fails either way.
bool positive(float v) { return std::isfinite(v) && v > 0.0f; }
bool positive(glm::vec2 v) { return positive(v.x) && positive(v.y); }

}  // namespace

std::vector<FieldError> validate(const TownMap& map) {
    std::vector<FieldError> p;
    auto add = [&p](std::string path, std::string expected) { p.push_back({std::move(path), std::move(expected)}); };
    if (map.name.empty()) add("name", "the town's name");
    if (!positive(map.ground.size)) add("ground.size", "a width and a length above 0");
    for (std::size_t i = 0; i < map.streets.size(); ++i) {
        const auto& s = map.streets[i];
        // The template normalises to - from to get the street's direction, which has no meaning
        // when both points coincide.
        if (glm::length(s.to - s.from) < 1.0f) add(fmt::format("streets[{}].to", i), "a point at least 1 m from \"from\"");
        if (!positive(s.width)) add(fmt::format("streets[{}].width", i), "a number above 0");
    }
    for (std::size_t i = 0; i < map.roundabouts.size(); ++i) {
        const auto& r = map.roundabouts[i];
        // Written as a negated "greater than" so that a NaN radius is refused too. With the
        // default island of 6 the radius must be above 8.
        if (!positive(r.island) || !(r.radius > r.island + 2.0f))
            add(fmt::format("roundabouts[{}].radius", i), "an island above 0 and a ring at least 2 m wider");
    }
    for (std::size_t i = 0; i < map.blocks.size(); ++i) {
        const auto& b = map.blocks[i];
        // A block of 20 by 20 with a pavement of 3 keeps 14 by 14 inside; with a pavement of 10
        // nothing is left and it is refused.
        if (!positive(b.pavement) || !positive(b.size - glm::vec2(2.0f * b.pavement)))
            add(fmt::format("blocks[{}].size", i), "a block wider and longer than its two pavements");
    }
    for (std::size_t i = 0; i < map.bayRows.size(); ++i) {
        const auto& r = map.bayRows[i];
        if (r.count < 1) add(fmt::format("bayRows[{}].count", i), "at least one bay");
        if (!positive(r.size)) add(fmt::format("bayRows[{}].size", i), "a width and a length above 0");
        if (!(r.filled >= 0.0f && r.filled <= 1.0f)) add(fmt::format("bayRows[{}].filled", i), "a share from 0 to 1");
    }
    for (std::size_t i = 0; i < map.ramps.size(); ++i) {
        const auto& r = map.ramps[i];
        // With a run of 9 the rise may reach 2.7. A top of 0 is allowed and gives a ramp without a
        // deck.
        if (!positive(r.width) || !positive(r.rise) || !positive(r.run) || !(r.top >= 0.0f) || r.rise > 0.3f * r.run)
            add(fmt::format("ramps[{}]", i), "a width, rise and run above 0, a deck of 0 or more, slopes of 0.3 or less");
    }
    for (std::size_t i = 0; i < map.route.size(); ++i)
        if (map.route[i].to.empty()) add(fmt::format("route[{}].to", i), "an array of [x, z] waypoints");
    return p;
}

Result<TownMap> loadTownMap(const std::filesystem::path& file) {
    auto map = readDataFile<TownMap>(file);
    if (!map) return map;
    map->file = file.filename().string();
    return map;
}

std::filesystem::path townMapFile(const std::filesystem::path& assetDir) { return assetDir / "town" / "town.json"; }

}  // namespace bayline::tools
