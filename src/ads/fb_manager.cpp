/*
 * Keeps ads ready by polling: update counts totalTime down and asks for whatever is not loaded,
 * the slots' events raise the flags, and the show methods use them up. A show request that finds
 * nothing loaded goes to AdManager's rotation instead. The release date is worked out in start, so
 * until then ShowAdsForTimeCheck has no date and answers true.
 */
#include "ads/fb_manager.hpp"

#include "ads/ad_manager.hpp"
#include "ads/single_instance.hpp"
#include "platform/ads/local_ad_services.hpp"

namespace bayline::ads {

using namespace adclients;

Ref<FBManager> FBManager::_instance;

void FBManager::awake() {
    totalTime = 1.0f;
    ad = 1;
    if (!claimSingleInstance(_instance, *this)) return;
    registered_ = true;
    LoadInterstitial();
    if (isRewardedUsed) LoadRewardedVideo();
}

void FBManager::start() {
    _instance.reset(this);
    totalTime = 1.0f;
    ad = 1;
    releaseDate = releaseDateOf(Year, Month, Day);
}

void FBManager::update() {
    totalTime -= runtime().time().deltaTime;
    // With frames of 0.4 s the timer goes 0.6, 0.2, -0.2 and fires on the third. It restarts at a
    // full 1.0 without carrying the excess over, so the checks here are 1.2 s apart.
    if (totalTime >= 0.0f) return;
    totalTime = 1.0f;
    // Repeating this during a slow load is harmless, as the slot ignores a request while one is
    // running.
    if (!isLoaded) LoadInterstitial();
    if (!isLoadedRewarded && isRewardedUsed) LoadRewardedVideo();
}

void FBManager::onDestroy() {
    interstitialAd.dispose();
    rewardedVideoAd.dispose();
    if (adView) adView->Dispose();
}

void FBManager::ShowBanner(int position) {
    AdServices* s = runtime().service<AdServices>();
    if (!s) return;
    if (adView) adView->Dispose();
    adView = s->audienceNetwork().createAdView(BannerID, audience::AdSize::BANNER_HEIGHT_50);
    audience::AdView* view = adView.get();
    const auto at = static_cast<audience::AdPosition>(position < 0 || position > 2 ? 1 : position);
    view->AdViewDidLoad = [view, at] { view->Show(at); };
    view->AdViewDidFailWithError = [](const std::string& error) { log::info("ads", "Banner failed to load with error: {}", error); };
    view->AdViewWillLogImpression = [] { log::info("ads", "Banner logged impression."); };
    view->AdViewDidClick = [] { log::info("ads", "Banner clicked."); };
    view->LoadAd();
}

void FBManager::HideBanner() {
    if (adView) adView->Dispose();
    // Emptying the pointer keeps a later ShowBanner or onDestroy from disposing the same view
    // twice.
    adView.reset();
    log::info("ads", "AdViewTest was destroyed!");
}

void FBManager::LoadInterstitial() {
    AdServices* s = runtime().service<AdServices>();
    if (!s) return;
    // The final true lowers isLoaded when a load fails, which is what makes update try again.
    interstitialAd.load([&] { return s->audienceNetwork().createInterstitial(InitID); }, false, {&isLoaded, &didClose, true});
}

void FBManager::LoadRewardedVideo() {
    AdServices* s = runtime().service<AdServices>();
    if (!s || !isRewardedUsed) return;
    rewardedVideoAd.load([&] { return s->audienceNetwork().createRewardedVideo(RewardedID); }, true,
                         {&isLoadedRewarded, &didCloseRewarded, true});
}

void FBManager::ShowInterstitial() {
    if (isLoaded) {
        interstitialAd.show();
        // With the flag down, update requests a replacement at its next check.
        isLoaded = false;
    } else if (AdManager* manager = AdManager::Instance()) {
        manager->ShowSequence(0);
    }
}

void FBManager::ShowRewardedVideo() {
    // When rewarded videos are switched off the request ends here, without falling back to the
    // rotation.
    if (!isRewardedUsed) return;
    if (isLoadedRewarded) {
        rewardedVideoAd.show();
        isLoadedRewarded = false;
    } else if (AdManager* manager = AdManager::Instance()) {
        manager->ShowSequence(3);
    }
}

bool FBManager::ShowAdsForTimeCheck() const { return releasedBy(releaseDate, runtime()); }

}  // namespace bayline::ads
