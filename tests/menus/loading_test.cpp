// The loading screen between the carousel and the level: the percentage and bar over the
// real asynchronous load, and the device's busy indicator around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "menus/loading.hpp"
#include "platform/core/runtime.hpp"
#include "platform/device/device.hpp"
#include "support/game_session.hpp"
#include "support/log_guard.hpp"

namespace bayline::menus {
namespace {

TEST(LoadingPercent, IsCutNotRoundedAndNeverOver100) {
    const std::pair<float, int> cases[] = {{0.0f, 0}, {0.01f, 1}, {0.25f, 28}, {0.5f, 56},
                                           {0.8f, 89}, {0.9f, 100}, {1.0f, 100}};
    for (const auto& [progress, shown] : cases) EXPECT_EQ(Loading::percentShown(progress), shown) << progress;
}

TEST(LoadingScreen, CountsUpToAFullBarThenTheLevelTakesOver) {
    test::GameSession game;
    game.act("load Menu");
    game.act("click Canvas/MainPanel/Play");
    test::LogRecorder log;
    game.act("click Canvas/LevelSelection/Cards/Card01/Play");
    auto* device = game.runtime().service<device::Device>();
    ASSERT_TRUE(device->busyIndicatorShown());

    // Read between frames; the frame that shows 100% also hands over to the level, so its
    // text is seen through the progress it logged.
    std::vector<int> shown;
    while (shown.size() < 600 && game.query("scene").find("name")->asString() == "Menu") {
        const std::string text = game.query("get Canvas/LoadingScreen/Percent text").asString();
        ASSERT_FALSE(text.empty());
        ASSERT_EQ(text.back(), '%') << text;
        shown.push_back(std::atoi(text.c_str()));
        EXPECT_LE(game.query("get Canvas/LoadingScreen/Bar Slider.value").asNumber(), 1.0);
        game.act("frames 1");
    }
    ASSERT_EQ(game.query("scene").find("name")->asString(), "Level");
    ASSERT_FALSE(shown.empty());
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i - 1], shown[i]) << "frame " << i;
    for (int percent : shown) EXPECT_LE(percent, 100);
    EXPECT_FALSE(device->busyIndicatorShown());

    // Each frame logs the engine's progress; every percentage shown is that progress cut.
    std::vector<int> fromLog;
    float last = 0.0f;
    for (const auto& m : log.messages) {
        if (m.text.rfind("Progress ", 0) != 0) continue;
        last = std::stof(m.text.substr(9));
        fromLog.push_back(Loading::percentShown(last));
    }
    ASSERT_FALSE(fromLog.empty());
    EXPECT_GE(last, 0.9f) << "activation waits for the 0.9 mark";
    EXPECT_EQ(fromLog.back(), 100);
    EXPECT_GE(last * Loading::kBarPerProgress, 1.0f) << "a full bar";
    for (int percent : shown) {
        if (percent == 0) continue;   // the screen's own text before the first progress
        EXPECT_NE(std::find(fromLog.begin(), fromLog.end(), percent), fromLog.end()) << percent;
    }
}

}  // namespace
}  // namespace bayline::menus
