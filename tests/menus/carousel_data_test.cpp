// The carousel's per-level data as the level builder writes it: what a card says, and bad
// files refused with the place of the fault.
#include <gtest/gtest.h>

#include "menus/carousel_data.hpp"
#include "platform/core/value.hpp"

namespace bayline::menus {
namespace {

TEST(CarouselData, ReadsTheLevelsAndIgnoresWhatCardsDoNotShow) {
    auto doc = parseJson(R"({"schemaVersion": 1, "levels": [
        {"index": 0, "layout": "Level_01", "name": "First Bay", "description": "Straight in.", "difficulty": 1,
         "bay": {"at": [0, 22]}, "obstacles": 0},
        {"index": 1, "name": "Back It In", "difficulty": 4, "reverseLegs": 1, "checkpoints": 2}]})");
    ASSERT_TRUE(doc);
    auto levels = parseCarouselLevels(doc.value(), "carousel.json");
    ASSERT_TRUE(levels) << levels.error();
    ASSERT_EQ(levels->levels.size(), 2u);
    EXPECT_EQ(levels->find(1)->name, "Back It In");
    EXPECT_EQ(levels->find(1)->difficulty, 4);
    EXPECT_EQ(levels->find(0)->description, "Straight in.");
    EXPECT_EQ(levels->find(7), nullptr);
}

TEST(CarouselData, RefusesBadFilesWithThePlaceOfTheFault) {
    const std::pair<const char*, const char*> cases[] = {
        {R"([])", "carousel.json: at (top)"},
        {R"({"schemaVersion": 2, "levels": []})", "at schemaVersion: expected 1"},
        {R"({"schemaVersion": 1})", "at levels: expected an array"},
        {R"({"schemaVersion": 1, "levels": [{"name": "x"}]})", "at levels[0].index"},
        {R"({"schemaVersion": 1, "levels": [{"index": 0, "difficulty": "hard"}]})", "at levels[0].difficulty"},
        {R"({"schemaVersion": 1, "levels": [{"index": 0, "checkpoints": 1.5}]})", "at levels[0].checkpoints"},
        {R"({"schemaVersion": 1, "levels": [{"index": 0, "name": 3}]})", "at levels[0].name: expected a string"},
    };
    for (const auto& [text, message] : cases) {
        auto doc = parseJson(text);
        ASSERT_TRUE(doc) << text;
        auto levels = parseCarouselLevels(doc.value(), "carousel.json");
        ASSERT_FALSE(levels) << text;
        EXPECT_NE(levels.error().find(message), std::string::npos) << levels.error();
    }
}

TEST(CarouselData, DetailsNameWhatALevelAsksFor) {
    const std::pair<CarouselLevel, const char*> cases[] = {
        {{0, "", "", 1, 0, 0, 0, 0}, "Open lot"},
        {{0, "", "", 1, 1, 0, 0, 0}, "1 obstacle"},
        {{0, "", "", 4, 5, 0, 0, 1}, "Reverse in  \u2022  5 obstacles"},
        {{0, "", "", 8, 3, 3, 1, 0}, "1 checkpoint  \u2022  Moving traffic"},
    };
    for (const auto& [level, details] : cases) EXPECT_EQ(levelDetails(level), details);
}

}  // namespace
}  // namespace bayline::menus
