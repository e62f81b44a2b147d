// A level played from the title page to its end, as a player plays it, with the ads its
// moments ask for: none of the configured identifiers, app ids, keys or signatures may
// reach bayline.log.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "levelplay/driving.hpp"
#include "support/game_session.hpp"

namespace bayline::test {
namespace {

constexpr float kInsideBayZ = 21.3f;   // the first layout's bay, the whole car inside
constexpr const char* kShownAdOverlay = "Ads/AdCanvas";

bool showing(GameSession& game) { return game.query(std::string("get ") + kShownAdOverlay + " AdOverlay.showing").asBool(); }
bool active(GameSession& game, const std::string& path) { return game.query("get " + path + " active").asBool(); }

void pickFirstLevel(GameSession& game) {
    game.act("click Canvas/MainPanel/Play");
    game.act("frames 2");
    game.act("click Canvas/LevelSelection/Cards/Card01/Play");
    for (int i = 0; i < 600 && game.query("scene").find("index")->asNumber() != 1; ++i) game.act("frames 1");
    ASSERT_EQ(game.query("scene").find("index")->asNumber(), 1);
}

TEST(AdsInPlay, EveryMomentShowsItsAdAndTheLogHoldsNoIdentifier) {
    GameSession game;
    game.act("load Menu");
    for (int vendor = 0; vendor < 4; ++vendor) game.act(fmt::format("set Ads LocalAdService[{}].fillRate 1", vendor));
    game.act("seconds 4");   // the services' first loads
    pickFirstLevel(game);    // the run's first level choice: its rotation skips it
    EXPECT_FALSE(showing(game));

    game.act("seconds 3");
    game.act("key tap Escape");   // pause: the pause rotation's ad over the pause panel
    EXPECT_TRUE(active(game, "Canvas/PausePanel"));
    EXPECT_TRUE(showing(game));
    EXPECT_TRUE(active(game, "Ads/AdCanvas/FullScreen/Card/Countdown"));
    game.act("key tap Escape");   // neither closes the ad before its countdown nor resumes
    EXPECT_TRUE(showing(game));
    EXPECT_EQ(game.query("time-scale").asNumber(), 0);
    game.act("seconds 5");
    game.act("key tap Escape");   // the back key closes an ad that offers its close button
    EXPECT_FALSE(showing(game));
    EXPECT_TRUE(active(game, "Canvas/PausePanel")) << "the key that closed the ad also resumed the game";
    EXPECT_EQ(game.query("time-scale").asNumber(), 0);
    game.act("click Canvas/PausePanel/Resume");
    EXPECT_EQ(game.query("time-scale").asNumber(), 1);

    KeyboardDriver driver(game);
    driver.driveTo(kInsideBayZ, 6.0f);
    game.act("click Canvas/ParkBtn");
    game.act("seconds 2.1");
    EXPECT_TRUE(active(game, "Canvas/LevelCompletePanel"));
    EXPECT_TRUE(showing(game)) << "the level-passed rotation showed nothing";
    EXPECT_TRUE(game.closeShownAd());
    game.act("click Canvas/LevelCompletePanel/Menu");
    game.act("frames 2");

    // The second level choice shows its ad, which outlives the level load behind it.
    game.act("seconds 3");
    pickFirstLevel(game);
    EXPECT_TRUE(showing(game));
    game.act("click Canvas/PauseBtn");
    EXPECT_EQ(game.query("time-scale").asNumber(), 1) << "the pause button behind the ad took a tap";
    EXPECT_TRUE(game.closeShownAd());

    std::ifstream in(game.dataFolder() / "bayline.log");
    std::stringstream read;
    read << in.rdbuf();
    const std::string log = read.str();
    EXPECT_NE(log.find("Chartboost initialized."), std::string::npos);
    const std::pair<const char*, const char*> ids[] = {
        {"AdManager", "aSAdmobBannerID"}, {"AdManager", "aSAdmobInterstitialID"}, {"AdManager", "aSChartboostID"},
        {"AdManager", "aSChartboostSignature"}, {"AdManager", "aSVornAdsID"}, {"FBManager", "BannerID"},
        {"FBManager", "InitID"}, {"FBManager", "NativeID"}, {"FBManager", "NativeBannerID"}, {"FBManager", "RewardedID"},
    };
    for (const auto& [component, field] : ids) {
        const std::string id = game.query(fmt::format("get Ads {}.{}", component, field)).asString();
        ASSERT_FALSE(id.empty()) << field;
        EXPECT_EQ(log.find(id), std::string::npos) << field << " is in the log";
    }
}

}  // namespace
}  // namespace bayline::test
