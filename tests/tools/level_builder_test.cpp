// The level builder: the shipped layouts are what the shipped maps make, and a bad map is
// refused with its file and field.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "level_build.hpp"
#include "levelplay/level_map.hpp"
#include "support/temp_dir.hpp"

namespace bayline::tools {
namespace {

const std::filesystem::path kAssets = BAYLINE_ASSET_DIR;

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A hand edit of a generated file, or a map changed without running the builder, fails here.
TEST(LevelBuilder, ShippedTemplatesAreWhatTheMapsMake) {
    auto files = buildLevels(kAssets);
    ASSERT_TRUE(files) << files.error();
    test::TempDir out;
    ASSERT_TRUE(writeLevels(files.value(), out.path()));
    for (const auto& f : files.value())
        EXPECT_EQ(readFile(kAssets / f.relative), readFile(out.path() / f.relative))
            << f.relative << " is stale: run level_builder " << kAssets.string();
    int layouts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kAssets / "templates"))
        if (entry.path().filename().string().starts_with("Level_")) ++layouts;
    EXPECT_EQ(layouts, 50) << "one layout per level of the carousel, and no layout without a map";
}

TEST(LevelBuilder, ShipsFiftyLevelsEachWithASolution) {
    auto maps = levelplay::loadLevelMaps(kAssets / "levels");
    ASSERT_TRUE(maps) << maps.error();
    ASSERT_EQ(maps->size(), 50u);
    for (const auto& map : maps.value()) EXPECT_FALSE(map.solution.empty()) << map.file;
}

// Each case swaps one part of a valid map for a bad one.
struct BadMap {
    const char* part;      // "BAY", "EXTRA" or "SOLUTION"
    const char* text;
    const char* message;   // expected in the error
};

class LevelMapErrors : public ::testing::TestWithParam<BadMap> {};

TEST_P(LevelMapErrors, NameTheFileAndTheField) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "levels");
    std::string text = R"({"schemaVersion": 1, "name": "Test", "lot": {"size": [20, 40]}, "start": {"at": [0, 0]},
        BAY EXTRA "solution": SOLUTION})";
    auto put = [&](const std::string& part, const std::string& valid) {
        text.replace(text.find(part), part.size(), GetParam().part == part ? GetParam().text : valid);
    };
    put("BAY", R"("bay": {"at": [0, 20]},)");
    put("EXTRA", "");
    put("SOLUTION", R"([{"drive": "forward", "to": [[0, 20]]}])");
    std::ofstream(dir.path() / "levels" / "level_01.json") << text;
    auto files = buildLevels(dir.path());
    ASSERT_FALSE(files) << GetParam().text;
    EXPECT_NE(files.error().find(GetParam().message), std::string::npos) << files.error();
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelMapErrors, ::testing::Values(
    BadMap{"BAY", R"("bay": {"at": [0]},)", "level_01.json: at bay.at: expected [x, z]"},
    BadMap{"BAY", R"("bay": {"at": [0, 20], "size": [0, 6]},)", "level_01.json: at bay.size: expected a width and a length above 0"},
    BadMap{"BAY", R"("bay": {"at": [0, 20], "stopAt": "side"},)", "level_01.json: at bay.stopAt: expected \"front\" or \"back\""},
    BadMap{"BAY", R"("bay": {"at": [0, 20], "colour": 1},)", "level_01.json: at bay.colour"},
    BadMap{"BAY", "", "level_01.json: at bay: expected the parking bay"},
    BadMap{"EXTRA", R"("cones": [[1, 2], [3]],)", "level_01.json: at cones[1]: expected [x, z]"},
    BadMap{"EXTRA", R"("walls": [{"from": [0, 0], "to": [0, 0]}],)", "level_01.json: at walls[0].to: expected a point apart"},
    BadMap{"EXTRA", R"("movers": [{"at": [0, 5], "clip": "NoSuchClip"}],)",
           "level_01.json: at movers[0].clip: expected an animation under animations/"},
    BadMap{"EXTRA", R"("difficulty": 11,)", "level_01.json: at difficulty: expected a whole number from 1 to 10"},
    BadMap{"SOLUTION", R"([{"drive": "sideways", "to": [[0, 1]]}])",
           "level_01.json: at solution[0].drive: expected \"forward\" or \"reverse\""},
    BadMap{"SOLUTION", "[]", "level_01.json: at solution: expected at least one leg"}),
    [](const auto& info) { return fmt::format("{}{}", info.param.part, info.index); });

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
