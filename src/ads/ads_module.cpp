/*
 * Describes the four ad components to the registry, one chained block per type, so that scene data
 * and the console can reach them by name. Each entry pairs a text name with a pointer to a member
 * or method. The compiler checks the pointer but not the text, so a renamed C++ member still
 * builds while its registered name stays as it was. Control comes in through install, which passes
 * the runtime's registry on to registerAdsComponents; registering loads no ad, since the two
 * audience-network wrappers start their loads in awake.
 */
#include "ads/ads_module.hpp"

#include "ads/ad_manager.hpp"
#include "ads/ad_overlay.hpp"
#include "ads/facebook_ads.hpp"
#include "ads/fb_manager.hpp"
#include "platform/core/field_codec.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "platform/ui/graphic.hpp"

namespace bayline::ads {

void registerAdsComponents(Registry& registry) {
    // AdSequence and FullScreenCap list their own members in describeFields, so a member added to
    // either is described there and not in this block. The values a designer sets go in as fields,
    // while initialized and currentSeqNum go in as state because they change during a run.
    registry.add<AdManager>("AdManager")
        .field("Day", &AdManager::Day)
        .field("Month", &AdManager::Month)
        .field("Year", &AdManager::Year)
        .field("adSequences", &AdManager::adSequences)
        .field("fullScreenCap", &AdManager::fullScreenCap)
        .field("admobBanner", &AdManager::admobBanner)
        .field("admobBannerSize", &AdManager::admobBannerSize)
        .field("admobBannerPosition", &AdManager::admobBannerPosition)
        .field("aSAdmobBannerID", &AdManager::aSAdmobBannerID)
        .field("aSAdmobInterstitialID", &AdManager::aSAdmobInterstitialID)
        .field("aSChartboostID", &AdManager::aSChartboostID)
        .field("aSChartboostSignature", &AdManager::aSChartboostSignature)
        .field("aSVornAdsID", &AdManager::aSVornAdsID)
        .state("initialized", &AdManager::initialized)
        .state("currentSeqNum", &AdManager::currentSeqNum)
        .op("ShowSequence", &AdManager::ShowSequence)
        .op("ShowBanner", &AdManager::ShowBanner)
        .op("HideBanner", &AdManager::HideBanner);

    // Day, Month and Year are combined into one date in FBManager::start, so a change made to them
    // after that does not alter ShowAdsForTimeCheck. isRewardedUsed is a field here because it is
    // the designer's switch for both loading and showing rewarded videos.
    registry.add<FBManager>("FBManager")
        .field("BannerID", &FBManager::BannerID)
        .field("InitID", &FBManager::InitID)
        .field("NativeID", &FBManager::NativeID)
        .field("NativeBannerID", &FBManager::NativeBannerID)
        .field("isRewardedUsed", &FBManager::isRewardedUsed)
        .field("RewardedID", &FBManager::RewardedID)
        .field("Day", &FBManager::Day)
        .field("Month", &FBManager::Month)
        .field("Year", &FBManager::Year)
        .state("isLoaded", &FBManager::isLoaded)
        .state("didClose", &FBManager::didClose)
        .state("totalTime", &FBManager::totalTime)
        .state("isLoadedRewarded", &FBManager::isLoadedRewarded)
        .state("didCloseRewarded", &FBManager::didCloseRewarded)
        .op("ShowBanner", &FBManager::ShowBanner)
        .op("HideBanner", &FBManager::HideBanner)
        .op("LoadInterstitial", &FBManager::LoadInterstitial)
        .op("ShowInterstitial", &FBManager::ShowInterstitial)
        .op("LoadRewardedVideo", &FBManager::LoadRewardedVideo)
        .op("ShowRewardedVideo", &FBManager::ShowRewardedVideo);

    // In contrast to FBManager, isRewardedUsed is registered as state here. The operations are the
    // parameterless methods: Facebook_Banner_Ads_Load, for example, takes its position from
    // _FacebookBannerPosition, so a caller has no argument to pass.
    registry.add<FacebookADS>("FacebookADS")
        .field("FacebookBannerId", &FacebookADS::FacebookBannerId)
        .field("FacebookInterstitialId", &FacebookADS::FacebookInterstitialId)
        .field("FacebookBannerShow", &FacebookADS::FacebookBannerShow)
        .field("_FacebookBannerPosition", &FacebookADS::_FacebookBannerPosition)
        .state("isLoaded", &FacebookADS::isLoaded)
        .state("didClose", &FacebookADS::didClose)
        .state("isLoadedrewarded", &FacebookADS::isLoadedrewarded)
        .state("didCloserewarded", &FacebookADS::didCloserewarded)
        .state("isRewardedUsed", &FacebookADS::isRewardedUsed)
        .op("Facebook_Banner_Ads_Load", &FacebookADS::Facebook_Banner_Ads_Load)
        .op("Facebook_Interstitial_Ads_Initialize", &FacebookADS::Facebook_Interstitial_Ads_Initialize)
        .op("Facebook_Rewarded_Ads_Initialize", &FacebookADS::Facebook_Rewarded_Ads_Initialize)
        .op("Facebook_Interstitial_Ads_Show", &FacebookADS::Facebook_Interstitial_Ads_Show)
        .op("Facebook_Show_Ads_Rewarded", &FacebookADS::Facebook_Show_Ads_Rewarded)
        .op("Facebook_distroy_Ads_Banner", &FacebookADS::Facebook_distroy_Ads_Banner);

    // The counters and the showing flag are kept apart from the designer's settings by being
    // registered as state.
    registry.add<AdOverlay>("AdOverlay")
        .field("fullScreen", &AdOverlay::fullScreen)
        .field("picture", &AdOverlay::picture)
        .field("caption", &AdOverlay::caption)
        .field("sponsor", &AdOverlay::sponsor)
        .field("closeButton", &AdOverlay::closeButton)
        .field("countdownBadge", &AdOverlay::countdownBadge)
        .field("countdown", &AdOverlay::countdown)
        .field("closeDelay", &AdOverlay::closeDelay)
        .field("rewardedCloseDelay", &AdOverlay::rewardedCloseDelay)
        .field("adLabel", &AdOverlay::adLabel)
        .field("promotions", &AdOverlay::promotions)
        .field("bannerTemplate", &AdOverlay::bannerTemplate)
        .field("banners", &AdOverlay::banners)
        .state("showing", &AdOverlay::showing)
        .state("shownCount", &AdOverlay::shownCount)
        .state("bannerCount", &AdOverlay::bannerCount)
        .op("Close", &AdOverlay::Close);
}

// Needs only a Runtime; code that holds a bare Registry can call registerAdsComponents directly.
void install(Runtime& runtime) { registerAdsComponents(runtime.registry()); }

}  // namespace bayline::ads
