// Level maps, as the level builder expands them into a layout the game then plays, and the
// carousel's per-level data, as the menu shows it.
#include "fuzz_support.hpp"
#include "fuzz_targets.hpp"

#include <memory>
#include <string_view>

#include "layout_template.hpp"
#include "levelplay/level_map.hpp"
#include "menus/carousel_data.hpp"
#include "platform/core/data_file.hpp"
#include "platform/core/scene_builder.hpp"
#include "platform/core/value.hpp"

namespace bayline::fuzz {
namespace {

Result<Value> parse(const std::uint8_t* data, std::size_t size) {
    // The bytes need not end in a NUL, so the view carries their length.
    return parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
}

// Counted from 0, so 49 goes with the fiftieth level, the number in the Level_50 names below.
constexpr int kLastLevelIndex = 49;

}  // namespace

int levelMap(const std::uint8_t* data, std::size_t size) {
    auto document = parse(data, size);
    // Input that is not JSON, or not a level map, returns before the costlier runtime is built.
    if (!document) return 0;
    auto map = readDataDocument<levelplay::LevelMap>(document.value(), "level_50.json");
    if (!map) return 0;
    Value layout = tools::layoutTemplate(map.value(), kLastLevelIndex);
    (void)layout.toJson();
    GameRuntime game;
    game.loadEmptyScene();
    // Registers the layout under the name instantiate() asks for, without a template file. The
    // layout is moved away here, so toJson() has to run earlier.
    game.runtime().assets().put<TemplateAsset>(
        "Level_50", std::make_shared<TemplateAsset>(TemplateAsset{"Level_50", "templates/Level_50.json", std::move(layout)}));
    if (game.runtime().instantiate("Level_50")) game.frames(3);
    return 0;
}

int carouselData(const std::uint8_t* data, std::size_t size) {
    auto document = parse(data, size);
    if (!document) return 0;
    auto levels = readDataDocument<menus::CarouselLevels>(document.value(), "carousel.json");
    if (!levels) return 0;
    // Each level is looked up by its own index, so duplicate indexes in the input reach find()
    // too.
    for (const menus::CarouselLevel& level : levels->levels) {
        (void)menus::levelDetails(level);
        (void)levels->find(level.index);
    }
    return 0;
}

}  // namespace bayline::fuzz
