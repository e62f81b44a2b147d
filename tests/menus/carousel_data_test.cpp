// The carousel's per-level data as the level builder writes it: what a card says, and bad
// files refused with the place of the fault.
#include <gtest/gtest.h>

#include "menus/carousel_data.hpp"
#include "platform/core/data_file.hpp"

namespace bayline::menus {
namespace {

// Turns literal JSON text into CarouselLevels, so that a test can state a file's content in place.
// Text that does not parse returns the parser's error before the reader is reached; otherwise the
// reader checks the document and puts the name "carousel.json" into its messages. The tests then
// cover a good file, a table of faulty ones, and the line of details a card makes from a level's
// numbers.
Result<CarouselLevels> read(std::string_view text) {
    auto document = parseJson(text);
    if (!document) return Error{document.error()};
    return readDataDocument<CarouselLevels>(document.value(), "carousel.json");
}

// The keys "builtBy", "layout" and "bay" are there to be passed over. The second level also leaves
// out its description and obstacles, so an absent optional field must not fail the file.
TEST(CarouselData, ReadsTheLevelsAndIgnoresWhatCardsDoNotShow) {
    auto levels = read(R"({"schemaVersion": 1, "builtBy": "level_builder", "levels": [
        {"index": 0, "layout": "Level_01", "name": "First Bay", "description": "Straight in.", "difficulty": 1,
         "bay": {"at": [0, 22]}, "obstacles": 0},
        {"index": 1, "name": "Back It In", "difficulty": 4, "reverseLegs": 1, "checkpoints": 2}]})");
    ASSERT_TRUE(levels) << levels.error();
    ASSERT_EQ(levels->levels.size(), 2u);
    // The lookup goes by a level's index, and an index that no level has gives a null pointer, as
    // 7 does here.
    EXPECT_EQ(levels->find(1)->name, "Back It In");
    EXPECT_EQ(levels->find(1)->difficulty, 4);
    EXPECT_EQ(levels->find(0)->description, "Straight in.");
    EXPECT_EQ(levels->find(7), nullptr);
}

TEST(CarouselData, RefusesBadFilesWithThePlaceOfTheFault) {
    // Each row pairs a text with a part of the message it must give. The counts have an upper
    // limit too: 2000000 is refused with the same words as -2, and 1e10 is whole but too large for
    // a 32-bit int.
    const std::pair<const char*, const char*> cases[] = {
        {R"([])", "carousel.json: at (top): expected an object"},
        {R"({"levels": []})", "at schemaVersion: expected schema version 1"},
        {R"({"schemaVersion": 2, "levels": []})", "at schemaVersion: expected schema version 1"},
        {R"({"schemaVersion": 1})", "at levels: expected a value (the field is required)"},
        {R"({"schemaVersion": 1, "levels": {}})", "at levels: expected an array"},
        {R"({"schemaVersion": 1, "levels": [3]})", "at levels[0]: expected an object"},
        {R"({"schemaVersion": 1, "levels": [{"name": "x"}]})", "at levels[0].index: expected a value"},
        {R"({"schemaVersion": 1, "levels": [{"index": -1}]})", "at levels[0].index: expected the level index"},
        {R"({"schemaVersion": 1, "levels": [{"index": 0, "difficulty": "hard"}]})", "at levels[0].difficulty: expected a whole number"},
        {R"({"schemaVersion": 1, "levels": [{"index": 0, "checkpoints": 1.5}]})", "at levels[0].checkpoints: expected a whole number"},
        {R"({"schemaVersion": 1, "levels": [{"index": 0, "obstacles": -2}]})", "at levels[0].obstacles: expected a whole number from 0"},
        {R"({"schemaVersion": 1, "levels": [{"index": 0, "reverseLegs": 2000000}]})",
         "at levels[0].reverseLegs: expected a whole number from 0"},
        {R"({"schemaVersion": 1, "levels": [{"index": 0, "movingObstacles": 1e10}]})", "at levels[0].movingObstacles"},
        {R"({"schemaVersion": 1, "levels": [{"index": 0, "name": 3}]})", "at levels[0].name: expected a string"},
        {R"({"schemaVersion": 1, "levels": [{"index": 0, "description": null}]})", "at levels[0].description: expected a string"},
    };
    for (const auto& [text, message] : cases) {
        auto levels = read(text);
        ASSERT_FALSE(levels) << text;
        // The message is searched for a fragment, so rows can leave out the file name in front and
        // the end of the sentence.
        EXPECT_NE(levels.error().find(message), std::string::npos) << levels.error();
    }
}

TEST(CarouselData, DetailsNameWhatALevelAsksFor) {
    // The numbers after the two texts are difficulty, obstacles, moving obstacles, checkpoints and
    // reverse legs. Reversing is named before the obstacles, and parts are joined by a bullet. In
    // the last row all three obstacles move, and the text says "Moving traffic" without an
    // obstacle count.
    const std::pair<CarouselLevel, const char*> cases[] = {
        {{0, "", "", 1, 0, 0, 0, 0, {}}, "Open lot"},
        {{0, "", "", 1, 1, 0, 0, 0, {}}, "1 obstacle"},
        {{0, "", "", 4, 5, 0, 0, 1, {}}, "Reverse in  \u2022  5 obstacles"},
        {{0, "", "", 8, 3, 3, 1, 0, {}}, "1 checkpoint  \u2022  Moving traffic"},
    };
    for (const auto& [level, details] : cases) EXPECT_EQ(levelDetails(level), details);
}

}  // namespace
}  // namespace bayline::menus
