// The statistics panel of the menu and the garage: the stored counters, the coin balance
// and the experience bar, as the panel shows them when it opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_session.hpp"

namespace bayline::settings {
namespace {

constexpr const char* kWindow = "SettingsCorner/StatisticsPanel/Window/";

struct StatisticsCase {
    const char* name;
    std::vector<std::string> prefs;
    std::vector<std::string> shown;   // passed, failed, unlocked, collisions, coins, experience
    double bar;
};

// The menu runs the garage's first-run defaults (1400 coins, 1 experience point) unless
// they have run before; the bar holds 0 to 1000.
class StatisticsPanel : public ::testing::TestWithParam<StatisticsCase> {
protected:
    std::string text(const std::string& row) { return game.query(std::string("get ") + kWindow + row + " Text.text").asString(); }
    test::GameSession game;
};

TEST_P(StatisticsPanel, ShowsTheStoredCounters) {
    for (const auto& p : GetParam().prefs) game.act("set-pref int " + p);
    game.act("load Menu");
    game.act("click SettingsCorner/Buttons/StatisticsButton");
    const std::vector<std::string> shown{text("TotalPassed/Value"), text("TotalFailed/Value"),  text("PassedLevels/Value"),
                                         text("TotalCollisions/Value"), text("TotalScores/Value"), text("Experience/Value")};
    EXPECT_EQ(shown, GetParam().shown);
    EXPECT_EQ(game.query(std::string("get ") + kWindow + "Experience/Bar Slider.value").asNumber(), GetParam().bar);
}

INSTANTIATE_TEST_SUITE_P(
    Statistics, StatisticsPanel,
    ::testing::Values(StatisticsCase{"FirstRun", {}, {"0", "0", "0", "0", "1400 $", "1"}, 1.0},
                      StatisticsCase{"NoCounters", {"FirstRun 3"}, {"0", "0", "0", "0", "0 $", "0"}, 0.0},
                      StatisticsCase{"Counters",
                                     {"FirstRun 3", "TotalPassed 12", "TotalFailed 3", "PassedLevels 7", "TotalCollisions 41", "Coins 250", "LevelXP 5"},
                                     {"12", "3", "7", "41", "250 $", "5"},
                                     5.0},
                      StatisticsCase{"ExperienceAboveTheBar", {"FirstRun 3", "LevelXP 5000"}, {"0", "0", "0", "0", "0 $", "1000"}, 1000.0},
                      StatisticsCase{"NegativeExperience", {"FirstRun 3", "LevelXP -20", "Coins -5"}, {"0", "0", "0", "0", "-5 $", "0"}, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

// The panel shows the values of the moment it opened, and again when it is opened anew.
TEST(StatisticsRefresh, ReopeningShowsLaterCounters) {
    test::GameSession game;
    game.act("load Garage");
    game.act("click SettingsCorner/Buttons/StatisticsButton");
    EXPECT_EQ(game.query(std::string("get ") + kWindow + "TotalScores/Value Text.text").asString(), "1400 $") << "the first-run coins";
    game.act("set-pref int TotalPassed 2");
    EXPECT_EQ(game.query(std::string("get ") + kWindow + "TotalPassed/Value Text.text").asString(), "0");
    game.act("click SettingsCorner/StatisticsPanel/Window/Done");
    game.act("click SettingsCorner/Buttons/StatisticsButton");
    EXPECT_EQ(game.query(std::string("get ") + kWindow + "TotalPassed/Value Text.text").asString(), "2");
}

}  // namespace
}  // namespace bayline::settings
