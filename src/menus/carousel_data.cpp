#include "menus/carousel_data.hpp"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/assets.hpp"
#include "platform/core/log.hpp"
#include "platform/core/value.hpp"

namespace bayline::menus {
namespace {

constexpr const char* kCacheName = "levels/carousel";

Error fail(const std::string& file, const std::string& path, const char* expected) {
    return Error{fmt::format("{}: at {}: expected {}", file, path, expected)};
}

// A whole number at `key` of `entry`, or `fallback` when the key is absent.
Result<int> count(const Value& entry, const char* key, int fallback, const std::string& file, const std::string& at) {
    const Value* v = entry.find(key);
    if (!v) return fallback;
    if (!v->isNumber() || std::floor(v->asNumber()) != v->asNumber() || v->asNumber() < 0 || v->asNumber() > 1e6)
        return fail(file, fmt::format("{}.{}", at, key), "a whole number from 0");
    return static_cast<int>(v->asNumber());
}

Result<std::string> text(const Value& entry, const char* key, const std::string& file, const std::string& at) {
    const Value* v = entry.find(key);
    if (!v) return std::string();
    if (!v->isString()) return fail(file, fmt::format("{}.{}", at, key), "a string");
    return v->asString();
}

}  // namespace

const CarouselLevel* CarouselLevels::find(int index) const {
    for (const auto& level : levels)
        if (level.index == index) return &level;
    return nullptr;
}

Result<CarouselLevels> parseCarouselLevels(const Value& document, const std::string& file) {
    if (!document.isObject()) return fail(file, "(top)", "an object with schemaVersion and levels");
    const Value* version = document.find("schemaVersion");
    if (!version || !version->isNumber() || version->asNumber() != 1) return fail(file, "schemaVersion", "1");
    const Value* list = document.find("levels");
    if (!list || !list->isArray()) return fail(file, "levels", "an array of levels");
    CarouselLevels out;
    for (std::size_t i = 0; i < list->asArray().size(); ++i) {
        const Value& entry = list->asArray()[i];
        const std::string at = fmt::format("levels[{}]", i);
        if (!entry.isObject()) return fail(file, at, "an object");
        CarouselLevel level;
        auto index = count(entry, "index", -1, file, at);
        if (!index) return Error{index.error()};
        if (*index < 0) return fail(file, at + ".index", "the level index");
        level.index = *index;
        auto difficulty = count(entry, "difficulty", 1, file, at);
        auto obstacles = count(entry, "obstacles", 0, file, at);
        auto moving = count(entry, "movingObstacles", 0, file, at);
        auto checkpoints = count(entry, "checkpoints", 0, file, at);
        auto reverse = count(entry, "reverseLegs", 0, file, at);
        auto name = text(entry, "name", file, at);
        auto description = text(entry, "description", file, at);
        for (const auto* r : {&difficulty, &obstacles, &moving, &checkpoints, &reverse})
            if (!*r) return Error{r->error()};
        if (!name) return Error{name.error()};
        if (!description) return Error{description.error()};
        level.difficulty = *difficulty;
        level.obstacles = *obstacles;
        level.movingObstacles = *moving;
        level.checkpoints = *checkpoints;
        level.reverseLegs = *reverse;
        level.name = *name;
        level.description = *description;
        out.levels.push_back(std::move(level));
    }
    return out;
}

std::shared_ptr<const CarouselLevels> carouselLevels(Assets& assets) {
    if (assets.isLoaded<CarouselLevels>(kCacheName)) {
        if (auto cached = assets.load<CarouselLevels>(kCacheName)) return cached.value();
    }
    auto data = std::make_shared<CarouselLevels>();
    const auto file = assets.root() / "levels" / "carousel.json";
    auto document = loadJsonFile(file);
    if (!document) {
        log::error("menu", "level carousel data: {}", document.error());
    } else if (auto parsed = parseCarouselLevels(document.value(), file.string()); !parsed) {
        log::error("menu", "level carousel data: {}", parsed.error());
    } else {
        *data = std::move(parsed).value();
    }
    assets.put<CarouselLevels>(kCacheName, data);
    return data;
}

std::string levelDetails(const CarouselLevel& level) {
    std::vector<std::string> parts;
    if (level.reverseLegs > 0) parts.emplace_back("Reverse in");
    if (level.checkpoints > 0)
        parts.push_back(level.checkpoints == 1 ? std::string("1 checkpoint") : fmt::format("{} checkpoints", level.checkpoints));
    if (level.movingObstacles > 0) parts.emplace_back("Moving traffic");
    const int still = level.obstacles - level.movingObstacles;
    if (still > 0) parts.push_back(still == 1 ? std::string("1 obstacle") : fmt::format("{} obstacles", still));
    if (parts.empty()) return "Open lot";
    std::string line = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) line += "  \u2022  " + parts[i];
    return line;
}

}  // namespace bayline::menus
