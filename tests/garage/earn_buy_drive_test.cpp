// A player's whole way through the garage, as separate runs of the game on one data folder:
// coins earned by passing a challenge pay for the second car and an engine step, and that
// car, selected, drives with the upgraded engine in a level and in a challenge.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <string>

#include "support/command_output.hpp"
#include "support/temp_dir.hpp"

namespace {

std::string runScript(const bayline::test::TempDir& data, const std::string& name, const std::string& script) {
    const auto file = data.path() / name;
    std::ofstream(file) << script;
    const auto run = bayline::test::runCommand(fmt::format("{} --headless --data-dir {} --script {} 2>/dev/null",
                                                           BAYLINE_EXE, data.path().string(), file.string()));
    std::string all;
    for (const auto& line : run.lines) all += line + "\n";
    return all;
}

TEST(EarnBuyDrive, CoinsFromAChallengeBuyAndUpgradeTheSecondCarThatIsThenDriven) {
    bayline::test::TempDir data;
    runScript(data, "start.txt", "load Menu\nset-pref int Coins 3268\n");
    const auto demo = bayline::test::runCommand(
        fmt::format("{} --demo --challenge --headless --level 3 --data-dir {} 2>/dev/null", BAYLINE_EXE, data.path().string()));
    ASSERT_EQ(demo.status, 0);
    const std::string out = runScript(data, "garage.txt",
        "get-pref int Coins\n"                                   // 3408 after the challenge's 140 coins
        "load Garage\nframes 2\n"
        "call GarageManager VehicleSelect.NextCar\n"
        "call GarageManager VehicleSelect.BuyCar\n"
        "get-pref int Coins\n"                                   // 408 left
        "call GarageManager UpgradeSystem.OpenUpgrade\n"
        "call GarageManager UpgradeSystem.EngineUpgrade\n"
        "get-pref int Coins\n"                                   // 8 left
        "call GarageManager VehicleSelect.SelectCar\n"
        "frames 60\nscene\n"
        "get Car VehicleController2017.enginePower\n"
        "load Level\nframes 3\nget Car VehicleController2017.enginePower\n"
        "set-pref int LevelID 0\nload Day_Car\nframes 3\nget Car VehicleController2017.enginePower\n");
    EXPECT_NE(out.find("\"line\": 1, \"cmd\": \"get-pref\", \"value\": 3408"), std::string::npos) << out;
    EXPECT_NE(out.find("\"line\": 6, \"cmd\": \"get-pref\", \"value\": 408"), std::string::npos) << out;
    EXPECT_NE(out.find("\"line\": 9, \"cmd\": \"get-pref\", \"value\": 8"), std::string::npos) << out;
    EXPECT_NE(out.find("Day_Scene"), std::string::npos) << out;
    for (int line : {13, 16, 20})
        EXPECT_NE(out.find(fmt::format("\"line\": {}, \"cmd\": \"get\", \"value\": 4420", line)), std::string::npos)
            << "the second car's first engine step, line " << line << "\n" << out;
}

}  // namespace
