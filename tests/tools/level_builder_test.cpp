// The level builder: the shipped layouts are what the shipped maps make, and a bad map is
// refused with its file and field.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "level_build.hpp"
#include "levelplay/level_map.hpp"
#include "levelplay/planned_route.hpp"
#include "support/temp_dir.hpp"
#include "town_map.hpp"
#include "wall_runs.hpp"

namespace bayline::tools {
namespace {

// Calls the builder's functions directly, first on the shipped asset folder and then on throwaway
// folders holding hand-made maps. A build gives back either a list of generated files or an error
// text, so each test asserts which of the two it has before reading it. The refusal tests start
// from sound input, spoil one thing and look for an expected piece of text in the error. Wall
// counting is tested apart from the files, on lists of wall pieces made in memory.
const std::filesystem::path kAssets = BAYLINE_ASSET_DIR;

// Binary mode keeps line endings as they are on disk, so the comparison is byte for byte. A file
// that can't be opened reads as an empty string, so a missing shipped file differs from a
// generated one that has content.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A hand edit of a generated file, or a map changed without running the builder, fails here.
TEST(LevelBuilder, ShippedTemplatesAreWhatTheMapsMake) {
    // The assert ends the test on a failed build, since there is no value to write or loop over
    // after one.
    auto files = buildLevels(kAssets);
    ASSERT_TRUE(files) << files.error();
    // The files are written to a scratch folder and read back, so writeLevels is part of what is
    // compared and the shipped files stay untouched.
    test::TempDir out;
    ASSERT_TRUE(writeLevels(files.value(), out.path()));
    // EXPECT rather than ASSERT lets the loop go on after a difference, so one run lists all the
    // stale files.
    for (const auto& f : files.value())
        EXPECT_EQ(readFile(kAssets / f.relative), readFile(out.path() / f.relative))
            << f.relative << " is stale: run level_builder " << kAssets.string();
    // The loop above walks what the builder made and would not notice a leftover layout whose map
    // is gone. Counting the folder's own entries catches that. The count goes by the start of the
    // name alone, so anything else named Level_ in this folder would be counted too.
    int layouts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kAssets / "templates"))
        if (entry.path().filename().string().starts_with("Level_")) ++layouts;
    EXPECT_EQ(layouts, 50) << "one layout per level of the carousel, and no layout without a map";
}

// No shipped level keeps an authored solution: each is measured and driven on the
// planner's path from its start.
TEST(LevelBuilder, ShipsFiftyLevelsEachWithARoute) {
    // Loads the maps without building layouts, because this test needs the parsed fields of each
    // map.
    auto maps = levelplay::loadLevelMaps(kAssets / "levels");
    ASSERT_TRUE(maps) << maps.error();
    ASSERT_EQ(maps->size(), 50u);
    for (const auto& map : maps.value()) {
        EXPECT_TRUE(map.solution.empty()) << map.file << ": a shipped level is driven on its planned path";
        // With the map's own solution empty, the route has to come from planning, so an empty
        // result means no path was found from the start. The file name in the message tells which
        // level it was.
        EXPECT_FALSE(levelplay::routeOf(map, kAssets, false).empty()) << map.file;
    }
}

// Each case swaps one part of a valid map for a bad one.
struct BadMap {
    // Has to match a placeholder in the test's template letter for letter. A misspelt part would
    // replace nothing, the map would stay valid and the case would fail because the build
    // succeeds.
    const char* part;      // "HEAD", "LOT", "START", "BAY", "EXTRA" or "SOLUTION"
    // Stands in for the whole part, so it brings its own trailing comma, except for SOLUTION,
    // which is the last value in the object. An empty text drops the part, which is how the
    // missing field cases are made.
    const char* text;
    // Searched for as a substring, so whatever the error holds before or after it doesn't matter.
    const char* message;   // expected in the error
};

class LevelMapErrors : public ::testing::TestWithParam<BadMap> {};

// Fills a template with five valid parts and the case's bad one, saves it as the single level of
// an empty asset folder and expects the build to fail with the case's message.
TEST_P(LevelMapErrors, NameTheFileAndTheField) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "levels");
    // The words in capitals are placeholders, not JSON. The lower case "solution" key is not
    // mistaken for SOLUTION because the search is case-sensitive.
    std::string text = R"({HEAD LOT START BAY EXTRA "solution": SOLUTION})";
    // Replaces the first occurrence of the placeholder, so no text put in earlier may contain a
    // later placeholder's word in capitals. The part is compared as a string, not by pointer. A
    // placeholder absent from the template would make replace throw.
    auto put = [&](const std::string& part, const std::string& valid) {
        text.replace(text.find(part), part.size(), GetParam().part == part ? GetParam().text : valid);
    };
    put("HEAD", R"("schemaVersion": 1, "name": "Test",)");
    put("LOT", R"("lot": {"size": [20, 40]},)");
    put("START", R"("start": {"at": [0, 0]},)");
    put("BAY", R"("bay": {"at": [0, 20]},)");
    // The valid map has nothing here. Cases use this slot to add optional fields such as cones,
    // walls or awards.
    put("EXTRA", "");
    put("SOLUTION", R"([{"drive": "forward", "to": [[0, 20]]}])");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the build reads it. The name has to be level_01.json because numbering starts there;
    // another number would bring up the numbering error instead.
    std::ofstream(dir.path() / "levels" / "level_01.json") << text;
    auto files = buildLevels(dir.path());
    // Prints the spoilt text if the build accepts it, and stops before error() is read from a
    // success.
    ASSERT_FALSE(files) << GetParam().text;
    EXPECT_NE(files.error().find(GetParam().message), std::string::npos) << files.error();
}

// Positions in the messages count from 0: in cones [[1, 2], [3]] the short point is the second,
// reported as cones[1]. The value 1e300 is valid JSON but far past the float range of about
// 3.4e38. The kerb from [1, 1] to [1, 1.005] is 5 mm long and is refused like one of no length.
// Test names join part and index, as in HEAD0, and the index runs through the whole list, so a
// case inserted in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(Cases, LevelMapErrors, ::testing::Values(
    BadMap{"HEAD", R"("name": "Test",)", "level_01.json: at schemaVersion: expected schema version 1"},
    BadMap{"HEAD", R"("schemaVersion": 2, "name": "Test",)", "level_01.json: at schemaVersion: expected schema version 1"},
    BadMap{"HEAD", R"("schemaVersion": 1,)", "level_01.json: at name: expected a value (the field is required)"},
    BadMap{"HEAD", R"("schemaVersion": 1, "name": "",)", "level_01.json: at name: expected the level's name"},
    BadMap{"HEAD", R"("schemaVersion": 1, "name": 3,)", "level_01.json: at name: expected a string"},
    BadMap{"HEAD", R"("schemaVersion": 1, "name": "Test", "description": [],)", "level_01.json: at description: expected a string"},
    BadMap{"HEAD", R"("schemaVersion": 1, "name": "Test", "author": "me",)", "level_01.json: at author: expected a known field"},
    BadMap{"HEAD", R"("schemaVersion": 1, "name": "Test", "difficulty": 2.5,)", "level_01.json: at difficulty: expected a whole number"},
    BadMap{"EXTRA", R"("difficulty": 11,)", "level_01.json: at difficulty: expected a whole number from 1 to 10"},
    BadMap{"LOT", "", "level_01.json: at lot: expected a value (the field is required)"},
    BadMap{"LOT", R"("lot": {"center": [0, 0]},)", "level_01.json: at lot.size: expected a value (the field is required)"},
    BadMap{"LOT", R"("lot": {"size": [0, 40]},)", "level_01.json: at lot.size: expected a width and a length above 0"},
    BadMap{"LOT", R"("lot": {"size": [20, 40], "paint": 1},)", "level_01.json: at lot.paint: expected a known field"},
    BadMap{"START", "", "level_01.json: at start: expected a value (the field is required)"},
    BadMap{"START", R"("start": {"heading": 0},)", "level_01.json: at start.at: expected a value (the field is required)"},
    BadMap{"START", R"("start": {"at": [0, 0], "heading": "north"},)", "level_01.json: at start.heading: expected a number"},
    BadMap{"START", R"("start": {"at": [0, 0], "heading": 1e300},)", "level_01.json: at start.heading: expected a finite number"},
    BadMap{"BAY", R"("bay": {"at": [0]},)", "level_01.json: at bay.at: expected an array of 2 numbers"},
    BadMap{"BAY", R"("bay": {"at": [0, 20], "size": [0, 6]},)", "level_01.json: at bay.size: expected a width and a length above 0"},
    BadMap{"BAY", R"("bay": {"at": [0, 20], "size": [3, 1e300]},)", "level_01.json: at bay.size: expected a width and a length above 0"},
    BadMap{"BAY", R"("bay": {"at": [0, 20], "stopAt": "side"},)", "level_01.json: at bay.stopAt: expected one of front, back"},
    BadMap{"BAY", R"("bay": {"at": [0, 20], "colour": 1},)", "level_01.json: at bay.colour: expected a known field"},
    BadMap{"BAY", R"("bay": [0, 20],)", "level_01.json: at bay: expected an object"},
    BadMap{"BAY", "", "level_01.json: at bay: expected a value (the field is required)"},
    BadMap{"EXTRA", R"("slots": {},)", "level_01.json: at slots: expected an array"},
    BadMap{"EXTRA", R"("slots": [{"at": [1, 2], "size": [3, 6]}],)", "level_01.json: at slots[0].size: expected a known field"},
    BadMap{"EXTRA", R"("cars": [{"at": [1, "2"]}],)", "level_01.json: at cars[0].at[1]: expected a number"},
    BadMap{"EXTRA", R"("lines": [{"from": [0, 0], "to": [0, 5], "color": "red"}],)",
           "level_01.json: at lines[0].color: expected one of white, yellow"},
    BadMap{"EXTRA", R"("lines": [{"to": [0, 5]}],)", "level_01.json: at lines[0].from: expected a value (the field is required)"},
    BadMap{"EXTRA", R"("cones": [[1, 2], [3]],)", "level_01.json: at cones[1]: expected an array of 2 numbers"},
    BadMap{"EXTRA", R"("walls": [{"from": [0, 0], "to": [0, 0]}],)", "level_01.json: at walls[0].to: expected a point apart"},
    BadMap{"EXTRA", R"("walls": [{"from": [0, 0], "to": [0, 5], "height": 0}],)", "level_01.json: at walls[0].height: expected a number above 0"},
    BadMap{"EXTRA", R"("walls": [{"from": [0, 0], "to": [0, 5], "thickness": -1}],)",
           "level_01.json: at walls[0].thickness: expected a number above 0"},
    BadMap{"EXTRA", R"("kerbs": [{"from": [1, 1], "to": [1, 1.005]}],)", "level_01.json: at kerbs[0].to: expected a point apart"},
    BadMap{"EXTRA", R"("kerbs": [{"from": [0, 0], "to": [0, 5], "height": 1}],)", "level_01.json: at kerbs[0].height: expected a known field"},
    BadMap{"EXTRA", R"("movers": [{"at": [0, 5]}],)", "level_01.json: at movers[0].clip: expected a value (the field is required)"},
    BadMap{"EXTRA", R"("movers": [{"at": [0, 5], "clip": ""}],)", "level_01.json: at movers[0].clip: expected the name of an animation clip"},
    BadMap{"EXTRA", R"("movers": [{"at": [0, 5], "clip": "NoSuchClip"}],)",
           "level_01.json: at movers[0].clip: expected an animation under animations/"},
    BadMap{"EXTRA", R"("checkpoints": [{"at": [0, 5], "width": 0}],)", "level_01.json: at checkpoints[0].width: expected a number above 0"},
    BadMap{"EXTRA", R"("awards": [300, 200, 100],)", "level_01.json: at awards: expected four coin awards of 0 or more, for 0, 1, 2 and 3 hits"},
    BadMap{"EXTRA", R"("awards": [300, 200, -1, 0],)", "level_01.json: at awards: expected four coin awards of 0 or more, for 0, 1, 2 and 3 hits"},
    BadMap{"SOLUTION", R"([{"drive": "sideways", "to": [[0, 1]]}])",
           "level_01.json: at solution[0].drive: expected one of forward, reverse"},
    BadMap{"SOLUTION", R"([{"to": [[0, 1]]}])", "level_01.json: at solution[0].drive: expected a value (the field is required)"},
    BadMap{"SOLUTION", R"([{"drive": "forward", "speed": 0, "to": [[0, 1]]}])",
           "level_01.json: at solution[0].speed: expected a number above 0"},
    BadMap{"SOLUTION", R"([{"drive": "forward", "speed": null, "to": [[0, 1]]}])", "level_01.json: at solution[0].speed: expected a number"},
    BadMap{"SOLUTION", R"([{"drive": "forward", "to": []}])", "level_01.json: at solution[0].to: expected an array of [x, z] waypoints"},
    BadMap{"SOLUTION", R"([{"drive": "forward"}])", "level_01.json: at solution[0].to: expected a value (the field is required)"},
    BadMap{"SOLUTION", R"([{"drive": "forward", "to": [[0, 1]], "gear": 2}])", "level_01.json: at solution[0].gear: expected a known field"}),
    [](const auto& info) { return fmt::format("{}{}", info.param.part, info.index); });

// A bad town map stops the build with its file and field, like a bad level map.
struct BadTown {
    // Goes last in the object, right after a comma, so it must hold at least one field and must
    // not end with a comma.
    const char* extra;     // fields added to a valid map
    const char* message;
};

class TownMapErrors : public ::testing::TestWithParam<BadTown> {};

// Pairs a sound level map with a spoilt town map, so that the refusal comes from the town.
TEST_P(TownMapErrors, NameTheFileAndTheField) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "levels");
    // A shipped map under the first number gives the build a valid level. Without it the folder
    // would have no levels, and the error might not be about the town.
    std::filesystem::copy_file(kAssets / "levels" / "level_01.json", dir.path() / "levels" / "level_01.json");
    // The path comes from townMapFile, so the test follows the builder if the town map's place
    // changes.
    std::filesystem::create_directories(townMapFile(dir.path()).parent_path());
    std::ofstream(townMapFile(dir.path())) << R"({"schemaVersion": 1, "name": "Test", "start": {"at": [0, 0]},
        "ground": {"size": [100, 100]}, )" << GetParam().extra << "}";
    auto files = buildLevels(dir.path());
    ASSERT_FALSE(files) << GetParam().extra;
    EXPECT_NE(files.error().find(GetParam().message), std::string::npos) << files.error();
}

// Some values sit just past a limit: a radius of 7 round an island of 6 leaves a 1 m ring where 2
// m is needed, and a street from z 0 to 0.5 is half the 1 m minimum. Some messages are cut short,
// which works because they are matched as substrings.
INSTANTIATE_TEST_SUITE_P(Cases, TownMapErrors, ::testing::Values(
    BadTown{R"("blocks": [{"center": [0, 0], "size": [20, 20], "kind": "castle"}])",
            "town.json: at blocks[0].kind: expected one of buildings, park, lot, plaza"},
    BadTown{R"("blocks": [{"center": [0, 0], "size": [5, 20], "kind": "park"}])",
            "town.json: at blocks[0].size: expected a block wider and longer than its two pavements"},
    BadTown{R"("roundabouts": [{"at": [0, 0], "radius": 7, "island": 6}])",
            "town.json: at roundabouts[0].radius: expected an island above 0 and a ring at least 2 m wider"},
    BadTown{R"("ramps": [{"at": [0, 0], "rise": 3, "run": 5}])", "town.json: at ramps[0]: expected a width, rise and run above 0"},
    BadTown{R"("streets": [{"from": [0, 0], "to": [0, 0.5]}])", "town.json: at streets[0].to: expected a point at least 1 m"},
    BadTown{R"("streets": [{"from": [0, 0], "to": [0, 50], "toEnd": "yield"}])",
            "town.json: at streets[0].toEnd: expected one of open, stop, giveWay"},
    BadTown{R"("bayRows": [{"from": [0, 0], "to": [10, 0], "count": 0}])", "town.json: at bayRows[0].count: expected at least one bay"},
    BadTown{R"("bayRows": [{"from": [0, 0], "to": [10, 0], "count": 3, "filled": 2}])",
            "town.json: at bayRows[0].filled: expected a share from 0 to 1"}),
    [](const auto& info) { return fmt::format("Case{}", info.index); });

// The level cards count walls: pieces that touch are one wall.
struct WallCase {
    // Used as the test's name, so it must be unique and made of letters and digits, without
    // spaces.
    const char* name;
    std::vector<std::pair<glm::vec2, glm::vec2>> pieces;   // from, to; 0.3 m thick
    int walls;
};

class WallCount : public ::testing::TestWithParam<WallCase> {};

// Sets just the two ends of each piece. Thickness stays at MapWall's default, and the cases depend
// on it: with thinner walls, some pieces that touch here would stand apart.
TEST_P(WallCount, CountsTouchingPiecesAsOneWall) {
    std::vector<levelplay::MapWall> pieces;
    for (auto [from, to] : GetParam().pieces) {
        levelplay::MapWall w;
        w.from = from;
        w.to = to;
        pieces.push_back(w);
    }
    EXPECT_EQ(countWalls(pieces), GetParam().walls);
}

// In PiecesEndToEndInAnyOrder the first two pieces, z 4 to 6 and z 0 to 2, don't touch until the
// third, z 2 to 4, joins them, so the count can't rest on list order. The curve's ends are about 1
// cm apart and still count as touching. In OneEndAgainstAnothersSide, x 0.15 is half the 0.3 m
// thickness, so the end lies on the other wall's face. InLineWithAGap leaves 1 m open between z 2
// and 3, which makes two walls.
INSTANTIATE_TEST_SUITE_P(Table, WallCount, ::testing::Values(
    WallCase{"None", {}, 0},
    WallCase{"OnePiece", {{{0, 0}, {0, 14}}}, 1},
    WallCase{"PiecesEndToEndInAnyOrder", {{{0, 4}, {0, 6}}, {{0, 0}, {0, 2}}, {{0, 2}, {0, 4}}}, 1},
    WallCase{"ACurveOfRoundedPoints", {{{-3.6f, 2}, {-3.6f, 4}}, {{-3.6f, 4.01f}, {-3.32f, 5.39f}}}, 1},
    WallCase{"TwoSidesOfALane", {{{-2.3f, 0}, {-2.3f, 2}}, {{-2.3f, 2}, {-2.3f, 4}}, {{2.3f, 0}, {2.3f, 2}}, {{2.3f, 2}, {2.3f, 4}}}, 2},
    WallCase{"ACorner", {{{0, 0}, {0, 10}}, {{0, 10}, {8, 10}}}, 1},
    WallCase{"OneEndAgainstAnothersSide", {{{0, 0}, {0, 10}}, {{0.15f, 5}, {6, 5}}}, 1},
    WallCase{"Crossing", {{{-5, 0}, {5, 0}}, {{0, -5}, {0, 5}}}, 1},
    WallCase{"InLineWithAGap", {{{0, 0}, {0, 2}}, {{0, 3}, {0, 5}}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Both maps are copies of shipped ones, so their contents give no cause for refusal and the
// missing level_02.json is what is left. The error names level_03.json, the first file out of
// sequence, rather than the absent one.
TEST(LevelBuilder, RefusesAGapInTheNumbering) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "levels");
    std::filesystem::copy_file(kAssets / "levels" / "level_01.json", dir.path() / "levels" / "level_01.json");
    std::filesystem::copy_file(kAssets / "levels" / "level_03.json", dir.path() / "levels" / "level_03.json");
    auto files = buildLevels(dir.path());
    ASSERT_FALSE(files);
    EXPECT_NE(files.error().find("level_03.json: level maps are numbered from level_01.json with no gap"), std::string::npos)
        << files.error();
}

}  // namespace
}  // namespace bayline::tools
