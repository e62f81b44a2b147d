// The ad manager, its wrappers and the overlay in the whole game, driven through the
// console with the local services' fill rates and delays set per test.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "ads/ad_manager.hpp"
#include "ads/facebook_ads.hpp"
#include "platform/ads/local_ad_services.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "support/game_session.hpp"

namespace bayline::test {
namespace {

constexpr const char* kOverlay = "Ads/AdCanvas";

std::string logText(const GameSession& game) {
    std::ifstream in(game.dataFolder() / "bayline.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using ads::AdNetwork;
using ads::AdSequence;

AdSequence rotation(std::vector<AdNetwork> sources, AdNetwork failOver, bool skipFirst) {
    AdSequence s;
    s.adSequence = std::move(sources);
    s.failOver = failOver;
    s.skipFirst = skipFirst;
    return s;
}

int loadsStarted(GameSession& game, adclients::AdVendor vendor) {
    return game.runtime().service<adclients::AdServices>()->loadsStarted(vendor);
}

ads::AdManager& manager(GameSession& game) {
    EXPECT_EQ(game.query("find AdManager").asArray().size(), 1u);
    return *ads::AdManager::_instance.get();
}

// The game on its title page, with the ad manager made there.
struct AdGame : GameSession {
    AdGame() { act("load Menu"); }
};

// Sets one vendor's service (0 AdMob, 1 Chartboost, 2 VornAds, 3 AudienceNetwork).
void service(GameSession& game, int index, float fill, float delay) {
    game.act(fmt::format("set Ads LocalAdService[{}].fillRate {}", index, fill));
    game.act(fmt::format("set Ads LocalAdService[{}].loadDelay {}", index, delay));
}

// Closes the shown full-screen ad once its countdown allows.
void closeAd(GameSession& game) {
    game.act("seconds 10.5");
    game.act(std::string("call ") + kOverlay + " AdOverlay.Close");
    game.act("frames 2");
}

// The rotation position of sequence `index`.
double countOf(GameSession& game, std::size_t index) {
    const Value sequences = game.query("get Ads AdManager.adSequences");
    for (const auto& [key, value] : sequences.asArray()[index].asObject())
        if (key == "count") return value.asNumber();
    return -1;
}

int shown(GameSession& game) { return static_cast<int>(game.query(std::string("get ") + kOverlay + " AdOverlay.shownCount").asNumber()); }

TEST(AdRotation, SkipsTheFirstRequestThenWalksWithWrapAround) {
    AdGame game;
    manager(game).adSequences = {rotation({AdNetwork::ADMOBINTERSTITIAL, AdNetwork::CHARTBOOST}, AdNetwork::EMPTY, true)};
    game.act("seconds 3");   // AdMob's interstitial loads; Chartboost is not started yet
    game.act("call Ads AdManager.ShowSequence 0");   // skipped
    EXPECT_EQ(shown(game), 0);
    EXPECT_EQ(countOf(game, 0), 0);
    game.act("call Ads AdManager.ShowSequence 0");   // AdMob
    EXPECT_EQ(shown(game), 1);
    closeAd(game);
    game.act("call Ads AdManager.ShowSequence 0");   // Chartboost: not cached, starts its cache
    EXPECT_EQ(shown(game), 1);
    game.act("seconds 3");
    game.act("call Ads AdManager.ShowSequence 0");   // AdMob again (reloaded after its close)
    EXPECT_EQ(shown(game), 2);
    closeAd(game);
    game.act("call Ads AdManager.ShowSequence 0");   // Chartboost, cached now
    EXPECT_EQ(shown(game), 3);
    const std::string log = logText(game);
    EXPECT_NE(log.find("Chartboost interstitial not cached."), std::string::npos);
    EXPECT_NE(log.find("Chartboost show interstitial called."), std::string::npos);
}

TEST(AdRotation, FallsBackOnceWhenTheChosenSourceHasNothing) {
    AdGame game;
    service(game, 0, 0, 0.1f);   // AdMob never fills
    manager(game).adSequences = {rotation({AdNetwork::ADMOBINTERSTITIAL}, AdNetwork::VORNADS, false),
                                 rotation({AdNetwork::ADMOBINTERSTITIAL}, AdNetwork::ADMOBINTERSTITIAL, false),
                                 rotation({}, AdNetwork::VORNADS, false)};
    game.act("seconds 5");   // the load under way fails, then 20 reloads fail and AdMob stops
    game.act("call Ads AdManager.ShowSequence 1");   // fallback equal to the source: no second try
    game.act("call Ads AdManager.ShowSequence 2");   // empty rotation: nothing, no fallback
    game.act("call Ads AdManager.ShowSequence 9");   // beyond the rotations: ignored
    game.act("call Ads AdManager.ShowSequence 0");   // starts the vendor's service, not ready yet
    EXPECT_EQ(shown(game), 0);
    game.act("seconds 3");
    game.act("call Ads AdManager.ShowSequence 0");
    EXPECT_EQ(shown(game), 1);
    EXPECT_EQ(game.query("get Ads/AdCanvas/FullScreen/Card/Sponsor text").asString(), "Ad \u00b7 VornAds");
    const std::string log = logText(game);
    // 20 reloads, then the AdMob interstitial stops for the run.
    std::size_t failures = 0;
    for (std::size_t at = log.find("HandleInterstitialFailedToLoad"); at != std::string::npos;
         at = log.find("HandleInterstitialFailedToLoad", at + 1))
        ++failures;
    EXPECT_EQ(failures, 21u);
    EXPECT_NE(log.find("Interstitial already showed"), std::string::npos);
}

TEST(AdMobWrapper, ShowsAtMostOncePerLoad) {
    AdGame game;
    manager(game).adSequences = {rotation({AdNetwork::ADMOBINTERSTITIAL}, AdNetwork::EMPTY, false)};
    game.act("seconds 3");
    game.act("call Ads AdManager.ShowSequence 0");
    game.act("call Ads AdManager.ShowSequence 0");
    EXPECT_EQ(shown(game), 1);
    EXPECT_NE(logText(game).find("Interstitial already showed"), std::string::npos);
    closeAd(game);
    game.act("seconds 2");
    game.act("call Ads AdManager.ShowSequence 0");
    EXPECT_EQ(shown(game), 2);
}

TEST(AdCap, HoldsBackFullScreenAdsWhenTheDesignerTurnsItOn) {
    AdGame game;
    manager(game).adSequences = {rotation({AdNetwork::EMPTY, AdNetwork::VORNADS}, AdNetwork::EMPTY, false)};
    manager(game).fullScreenCap = {0, 60.0f};
    game.act("call Ads AdManager.ShowSequence 0");   // EMPTY; starts nothing shown
    game.act("call Ads AdManager.ShowSequence 0");   // starts the vendor's service
    game.act("seconds 3");
    game.act("call Ads AdManager.ShowSequence 0");   // EMPTY
    game.act("call Ads AdManager.ShowSequence 0");   // VORNADS shown
    EXPECT_EQ(shown(game), 1);
    closeAd(game);
    game.act("seconds 3");
    game.act("call Ads AdManager.ShowSequence 0");
    game.act("call Ads AdManager.ShowSequence 0");
    EXPECT_EQ(shown(game), 1);   // within a minute of the last
    EXPECT_NE(logText(game).find("held back by the full-screen cap"), std::string::npos);
}

TEST(AdAudienceWrapper, ReloadsEverySecondAndHandsUnservedRequestsToTheRotation) {
    AdGame game;
    manager(game).adSequences = {rotation({AdNetwork::VORNADS}, AdNetwork::EMPTY, false)};
    service(game, 3, 0, 0.2f);
    game.act("call Ads FBManager.ShowInterstitial");   // not loaded: sequence 0 starts the vendor's service
    EXPECT_EQ(shown(game), 0);
    game.act("seconds 3");
    EXPECT_FALSE(game.query("get Ads FBManager.isLoaded").asBool());
    game.act("call Ads FBManager.ShowInterstitial");   // still not loaded: sequence 0, the vendor's ad
    EXPECT_EQ(shown(game), 1);
    closeAd(game);
    const std::string log = logText(game);
    EXPECT_NE(log.find("Interstitial ad failed to load with error: No fill"), std::string::npos);
    service(game, 3, 1, 1.5f);
    game.act("seconds 4");
    EXPECT_TRUE(game.query("get Ads FBManager.isLoaded").asBool());
    game.act("call Ads FBManager.ShowInterstitial");
    EXPECT_EQ(shown(game), 2);
    EXPECT_FALSE(game.query("get Ads FBManager.isLoaded").asBool());
    game.act("seconds 1.2");   // the once-a-second check has started a new load, but only one
    closeAd(game);
    EXPECT_TRUE(game.query("get Ads FBManager.isLoaded").asBool());
    // A load that takes longer than the check's second is never started twice.
    service(game, 3, 1, 3.5f);
    game.act("set Ads FBManager.isRewardedUsed false");   // rewarded loads would count too
    game.act("call Ads FBManager.ShowInterstitial");
    const int before = loadsStarted(game, adclients::AdVendor::AudienceNetwork);
    game.act("seconds 3");
    EXPECT_EQ(loadsStarted(game, adclients::AdVendor::AudienceNetwork) - before, 1);
    closeAd(game);
    game.act("call Ads FBManager.ShowRewardedVideo");   // not used: not even the fallback
    EXPECT_EQ(shown(game), 3);
}

TEST(AdKeepAlive, OneManagerAcrossSceneLoadsAndTheOverlaySurvivesALevelLoad) {
    AdGame game;
    game.act("seconds 3");
    game.act("call Ads AdManager.ShowSequence 1");
    EXPECT_TRUE(game.query(std::string("get ") + kOverlay + " AdOverlay.showing").asBool());
    for (int i = 0; i < 3; ++i) {
        game.act(i == 1 ? "load 0" : "load 1");
        EXPECT_EQ(game.query("find AdManager").asArray().size(), 1u);
        EXPECT_EQ(game.query("find AdOverlay").asArray().size(), 1u);
        EXPECT_EQ(game.query("find FBManager").asArray().size(), 1u);
    }
    EXPECT_TRUE(game.query(std::string("get ") + kOverlay + " AdOverlay.showing").asBool());
    // The rotation kept its position: sequence 1 has moved on once.
    EXPECT_EQ(countOf(game, 1), 1);
    // Nothing behind the ad takes a press: the pause button is covered.
    game.act("seconds 1");
    EXPECT_NE(game.run({"click Canvas/PauseBtn"}).size(), 0u);
    EXPECT_NE(game.query("time-scale").asNumber(), 0);
    closeAd(game);
    EXPECT_FALSE(game.query(std::string("get ") + kOverlay + " AdOverlay.showing").asBool());
}

}  // namespace
}  // namespace bayline::test

namespace bayline::test {
namespace {

TEST(AdBanner, ShowsOnPauseAndGoesOnResumeAndNothingWithoutABanner) {
    AdGame game;
    game.act("set-pref int CurrentLevel 0");
    game.act("load Level");
    game.act("seconds 2");
    EXPECT_EQ(game.query("get Ads/AdCanvas AdOverlay.bannerCount").asNumber(), 0) << "the banner shows before it is asked for";
    game.act("key tap Escape");
    game.act("frames 2");
    EXPECT_EQ(game.query("get Ads/AdCanvas AdOverlay.bannerCount").asNumber(), 1);
    game.closeShownAd();
    game.act("click Canvas/PausePanel/Resume");
    game.act("frames 2");
    EXPECT_EQ(game.query("get Ads/AdCanvas AdOverlay.bannerCount").asNumber(), 0);
    const std::string log = logText(game);
    EXPECT_NE(log.find("HandleAdLoaded event received."), std::string::npos);
}

TEST(AdBanner, WithoutABannerShowAndHideDoNothing) {
    AdGame game;
    manager(game).admobBanner = false;
    // A manager whose banner was never requested: a fresh one of a run without banners.
    EXPECT_TRUE(manager(game).adMobWrapper()->bannerView) << "the shipped data asks for a banner";
    manager(game).adMobWrapper()->bannerView.reset();
    game.act("call Ads AdManager.ShowBanner");
    game.act("seconds 2");
    EXPECT_EQ(game.query("get Ads/AdCanvas AdOverlay.bannerCount").asNumber(), 0);
}

TEST(AdRequests, AreSkippedWhenTheRunHasNoAdManager) {
    AdGame game;
    game.act("set-pref int CurrentLevel 0");
    game.act("load Level");
    game.runtime().destroyImmediate(*game.runtime().findPath("Ads"));
    game.act("key tap Escape");
    EXPECT_EQ(game.query("time-scale").asNumber(), 0);
    EXPECT_NE(logText(game).find("ad sequence 1 skipped: no ad manager"), std::string::npos);
}

TEST(AdMobWrapper, StartsOneLoadAtATime) {
    AdGame game;
    service(game, 0, 1, 2.0f);
    game.act("seconds 2");
    const int before = loadsStarted(game, adclients::AdVendor::AdMob);
    // A second request while a load runs starts nothing.
    manager(game).adMobWrapper()->ReinitializeIterstitial();
    game.act("frames 1");
    manager(game).adMobWrapper()->ReinitializeIterstitial();
    EXPECT_EQ(loadsStarted(game, adclients::AdVendor::AdMob) - before, 1);
}

}  // namespace
}  // namespace bayline::test


namespace bayline::test {
namespace {

TEST(AdMobWrapper, AsksForNonPersonalisedAdsOnlyWhenTheSaveSaysSo) {
    AdGame game;
    ads::AdMob& admob = *manager(game).adMobWrapper();
    EXPECT_EQ(admob.createAdRequest().extras.at("npa"), "0");
    for (const auto& [stored, npa] : {std::pair{1, "1"}, std::pair{0, "0"}, std::pair{2, "0"}}) {
        game.act(fmt::format("set-pref int AdmobGdpr {}", stored));
        EXPECT_EQ(admob.createAdRequest().extras.at("npa"), npa) << "AdmobGdpr " << stored;
    }
}

TEST(AdAudienceWrapper, TheSimpleOneLoadsAgainOnAShowWithNothingLoaded) {
    AdGame game;
    service(game, 3, 0, 0.1f);
    GameObject& holder = game.runtime().createObject("FacebookAds");
    auto& wrapper = holder.addComponent<ads::FacebookADS>();
    game.act("seconds 1");   // its first loads fail, and it does not retry by itself
    const int before = loadsStarted(game, adclients::AdVendor::AudienceNetwork);
    game.act("seconds 2");
    EXPECT_EQ(loadsStarted(game, adclients::AdVendor::AudienceNetwork), before);
    wrapper.Facebook_Interstitial_Ads_Show();
    EXPECT_EQ(shown(game), 0);
    EXPECT_EQ(loadsStarted(game, adclients::AdVendor::AudienceNetwork), before + 1);
    // A second wrapper is one too many: it destroys itself.
    GameObject& twin = game.runtime().createObject("FacebookAdsTwin");
    twin.addComponent<ads::FacebookADS>();
    game.act("frames 1");
    EXPECT_EQ(game.query("find FacebookADS").asArray().size(), 1u);
}

}  // namespace
}  // namespace bayline::test
