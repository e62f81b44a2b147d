#include "level_build.hpp"

#include <fstream>
#include <regex>

#include <fmt/format.h>

#include "challenge_template.hpp"
#include "json_writer.hpp"
#include "layout_template.hpp"
#include "level_measures.hpp"
#include "levelplay/level_map.hpp"
#include "town_template.hpp"
#include "wall_runs.hpp"

namespace bayline::tools {
namespace {

using levelplay::LevelMap;

// Every file the builder writes says so at its top; loadJsonFile drops the note.
constexpr const char* kGeneratedNote = "by tools/level_builder from assets/levels/*; do not edit";

std::string generatedText(Value document, const char* note = kGeneratedNote) {
    Value::Object fields{{"generated", Value(note)}};
    for (auto& field : document.asObject()) fields.push_back(std::move(field));
    return prettyJson(Value(std::move(fields)));
}

Value point(glm::vec2 p) { return Value(Value::Array{Value(p.x), Value(p.y)}); }

// What the level carousel shows of a level without building it. A wall counts once, as the
// player sees it, whatever number of pieces the map lays it out in.
Value carouselEntry(const LevelMap& map, int index) {
    const auto obstacles = static_cast<int>(map.cars.size() + map.cones.size() + map.movers.size()) + countWalls(map.walls);
    return Value(Value::Object{
        {"index", Value(index)},
        {"layout", Value(layoutName(index))},
        {"name", Value(map.name)},
        {"description", Value(map.description)},
        {"difficulty", Value(map.difficulty)},
        {"bay", Value(Value::Object{{"at", point(map.bay.at)},
                                    {"heading", Value(map.bay.heading)},
                                    {"size", point(map.bay.size)}})},
        {"lot", Value(Value::Object{{"center", point(map.lot.center)}, {"size", point(map.lot.size)}})},
        {"obstacles", Value(obstacles)},
        {"movingObstacles", Value(static_cast<int>(map.movers.size()))},
        {"checkpoints", Value(static_cast<int>(map.checkpoints.size()))},
        {"reverseLegs", Value(static_cast<int>(std::count_if(map.solution.begin(), map.solution.end(),
                                                             [](const auto& leg) { return leg.reverse(); })))},
    });
}

Result<void> checkReferences(const LevelMap& map, const std::filesystem::path& assetDir) {
    for (std::size_t i = 0; i < map.movers.size(); ++i) {
        const auto clip = assetDir / "animations" / (map.movers[i].clip + ".json");
        if (!std::filesystem::exists(clip))
            return Error{fmt::format("{}: at movers[{}].clip: expected an animation under animations/ (no \"{}\")", map.file,
                                     i, map.movers[i].clip)};
    }
    return {};
}

// Before any route is planned: a moving car's clip is part of the planner's view.
Result<void> checkAllReferences(const std::vector<LevelMap>& maps, const std::filesystem::path& assetDir) {
    for (const auto& map : maps)
        if (auto r = checkReferences(map, assetDir); !r) return r;
    return {};
}

}  // namespace

Result<std::vector<GeneratedFile>> buildLevels(const std::filesystem::path& assetDir) {
    auto maps = levelplay::loadLevelMaps(assetDir / "levels");
    if (!maps) return Error{maps.error()};
    if (auto r = checkAllReferences(*maps, assetDir); !r) return Error{r.error()};
    routeMaps(maps.value(), assetDir);   // the carousel counts the route's reverse legs
    std::vector<GeneratedFile> files;
    Value::Array carousel;
    for (std::size_t i = 0; i < maps->size(); ++i) {
        const LevelMap& map = (*maps)[i];
        const int index = static_cast<int>(i);
        files.push_back({std::filesystem::path("templates") / (layoutName(index) + ".json"),
                         generatedText(layoutTemplate(map, index))});
        carousel.push_back(carouselEntry(map, index));
    }
    const int count = static_cast<int>(maps->size());
    files.push_back({"templates/LevelLayouts.json", generatedText(layoutsTemplate(count))});
    files.push_back({"templates/LevelRecords.json", generatedText(recordsTemplate(count))});
    files.push_back({"levels/carousel.json",
                     generatedText(Value(Value::Object{{"schemaVersion", Value(1)}, {"levels", Value(std::move(carousel))}}))});

    // The parking challenge's maps, when the asset folder has them.
    if (std::filesystem::exists(assetDir / "challenges")) {
        auto challenges = levelplay::loadLevelMaps(assetDir / "challenges", "challenge");
        if (!challenges) return Error{challenges.error()};
        for (std::size_t i = 0; i < challenges->size(); ++i) {
            const LevelMap& map = (*challenges)[i];
            if (auto r = checkReferences(map, assetDir); !r) return Error{r.error()};
            const int index = static_cast<int>(i);
            files.push_back({std::filesystem::path("templates") / (challengeLayoutName(index) + ".json"),
                             generatedText(challengeLayoutTemplate(map, index))});
        }
        files.push_back({"templates/ChallengeLayouts.json",
                         generatedText(challengeLayoutsTemplate(static_cast<int>(challenges->size())))});
    }
    // The free-driving town, when the asset folder has its map.
    if (std::filesystem::exists(townMapFile(assetDir))) {
        auto town = loadTownMap(townMapFile(assetDir));
        if (!town) return Error{town.error()};
        files.push_back({std::filesystem::path("templates") / (std::string(kTownTemplate) + ".json"),
                         generatedText(townTemplate(town.value()),
                                       "by tools/level_builder from assets/town/town.json; do not edit")});
    }
    return files;
}

Result<void> writeLevels(const std::vector<GeneratedFile>& files, const std::filesystem::path& outDir) {
    std::error_code ec;
    std::filesystem::create_directories(outDir / "templates", ec);
    std::filesystem::create_directories(outDir / "levels", ec);
    const std::regex layoutFile(R"((Level|Challenge)_\d+\.json)");
    for (const auto& entry : std::filesystem::directory_iterator(outDir / "templates", ec)) {
        const auto relative = std::filesystem::path("templates") / entry.path().filename();
        if (!std::regex_match(entry.path().filename().string(), layoutFile)) continue;
        const bool made = std::any_of(files.begin(), files.end(), [&](const auto& f) { return f.relative == relative; });
        if (!made) std::filesystem::remove(entry.path(), ec);
    }
    for (const auto& f : files) {
        const auto target = outDir / f.relative;
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out << f.text;
        if (!out) return Error{fmt::format("cannot write {}", target.string())};
    }
    return {};
}

}  // namespace bayline::tools
