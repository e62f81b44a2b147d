/*
 * Loads the level carousel's data and turns a level's counts into a short line of text.
 * carouselLevels looks in the asset cache first and reads the file when nothing is there, while
 * validate lists the values out of range and find looks up one level. Both forms of levelDetails
 * share one set of rules: the short form passes in a function that fills the English text, the
 * other lets the caller supply the words.
 */
#include "menus/carousel_data.hpp"

#include <utility>

#include <fmt/format.h>

#include "i18n/language_table.hpp"
#include "platform/core/assets.hpp"
#include "platform/core/data_file.hpp"
#include "platform/core/log.hpp"

namespace bayline::menus {
namespace {

constexpr const char* kCacheName = "levels/carousel";
constexpr int kMostCounted = 1000000;

}  // namespace

// Matches the index written in the data, not the position in the list, and the first of two equal
// indices wins. The pointer leads into levels, so the caller has to keep the data alive while
// using it.
const CarouselLevel* CarouselLevels::find(int index) const {
    for (const auto& level : levels)
        if (level.index == index) return &level;
    return nullptr;
}

std::vector<FieldError> validate(const CarouselLevels& data) {
    std::vector<FieldError> problems;
    for (std::size_t i = 0; i < data.levels.size(); ++i) {
        const CarouselLevel& level = data.levels[i];
        const std::string at = fmt::format("levels[{}]", i);
        if (level.index < 0) problems.push_back({at + ".index", "the level index"});
        // Difficulty shares the range of the counts, so 0 passes here and the card raises it to 1
        // when it fills its bar. A count of 1000000 still passes, 1000001 is reported under a path
        // such as "levels[2].checkpoints".
        for (const auto& [key, count] : {std::pair{"difficulty", level.difficulty}, std::pair{"obstacles", level.obstacles},
                                         std::pair{"movingObstacles", level.movingObstacles},
                                         std::pair{"checkpoints", level.checkpoints},
                                         std::pair{"reverseLegs", level.reverseLegs}})
            if (count < 0 || count > kMostCounted) problems.push_back({fmt::format("{}.{}", at, key), "a whole number from 0"});
    }
    return problems;
}

std::shared_ptr<const CarouselLevels> carouselLevels(Assets& assets) {
    if (assets.isLoaded<CarouselLevels>(kCacheName)) {
        if (auto cached = assets.load<CarouselLevels>(kCacheName)) return cached.value();
    }
    auto data = std::make_shared<CarouselLevels>();
    if (auto read = readDataFile<CarouselLevels>(assets.root() / "levels" / "carousel.json"); !read)
        log::error("menu", "level carousel data: {}", read.error());
    else
        *data = std::move(read).value();
    // Also stored after a failed read, as an empty list: later calls then find it in the cache and
    // neither read the file nor log the error again.
    assets.put<CarouselLevels>(kCacheName, data);
    return data;
}

std::string levelDetails(const CarouselLevel& level) {
    return levelDetails(level, [](const std::string&, const std::string& english, const std::vector<std::string>& values) {
        return i18n::fillPlaceholders(english, values);
    });
}

std::string levelDetails(const CarouselLevel& level, const DetailWords& words) {
    std::vector<std::string> parts;
    if (level.reverseLegs > 0) parts.push_back(words("DETAIL_REVERSE_IN", "Reverse in", {}));
    if (level.checkpoints > 0)
        parts.push_back(level.checkpoints == 1 ? words("DETAIL_ONE_CHECKPOINT", "1 checkpoint", {})
                                               : words("DETAIL_CHECKPOINTS", "{0} checkpoints", {std::to_string(level.checkpoints)}));
    if (level.movingObstacles > 0) parts.push_back(words("DETAIL_MOVING_TRAFFIC", "Moving traffic", {}));
    // The obstacle count includes the moving ones: 5 obstacles of which 2 move leave "3 obstacles"
    // beside "Moving traffic". A result of zero or less adds no piece.
    const int still = level.obstacles - level.movingObstacles;
    if (still > 0)
        parts.push_back(still == 1 ? words("DETAIL_ONE_OBSTACLE", "1 obstacle", {})
                                   : words("DETAIL_OBSTACLES", "{0} obstacles", {std::to_string(still)}));
    if (parts.empty()) return words("DETAIL_OPEN_LOT", "Open lot", {});
    std::string line = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) line += "  \u2022  " + parts[i];
    return line;
}

}  // namespace bayline::menus
