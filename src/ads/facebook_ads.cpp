/*
 * Drives one banner view and two ad slots for a single registered component. awake claims the
 * registration and then initialize starts the loads; from there the slots' events set the loaded
 * flags that the show methods test and clear. Each load quietly does nothing when the runtime has
 * no AdServices.
 */
#include "ads/facebook_ads.hpp"

#include "ads/single_instance.hpp"
#include "platform/ads/local_ad_services.hpp"

namespace bayline::ads {

using namespace adclients;

Ref<FacebookADS> FacebookADS::_instance;

FacebookADS* FacebookADS::Instance() { return initializedInstance(_instance); }

void FacebookADS::awake() {
    // A duplicate must leave before initialize, or it would request ads for an object already
    // being destroyed.
    if (!claimSingleInstance(_instance, *this)) return;
    initialize();
}

void FacebookADS::onDestroy() {
    // The ads' events hold pointers to this component's slots and flags, so the ads go first.
    interstitialAd.dispose();
    rewardedVideoAd.dispose();
    if (adView) adView->Dispose();
}

void FacebookADS::initialize() {
    if (FacebookBannerShow) LoadBanner(_FacebookBannerPosition);
    LoadInterstitial();
    LoadRewardedVideo();
}

void FacebookADS::Facebook_Interstitial_Ads_Show() {
    // Show comes first because it moves the ready ad out of the slot. In the other order, the load
    // would dispose that ad before it could be seen.
    ShowInterstitial();
    LoadInterstitial();
}

void FacebookADS::Facebook_Show_Ads_Rewarded() {
    ShowRewardedVideo();
    LoadRewardedVideo();
}

void FacebookADS::OnDestroybanner() {
    if (adView) adView->Dispose();
    adView.reset();
    log::info("ads", "AdViewTest was destroyed!");
}

void FacebookADS::LoadBanner(int position) {
    AdServices* s = runtime().service<AdServices>();
    if (!s) return;
    if (adView) adView->Dispose();
    adView = s->audienceNetwork().createAdView(FacebookBannerId, audience::AdSize::BANNER_HEIGHT_50);
    currentAdViewPosition = static_cast<int>(audience::AdPosition::CUSTOM);
    audience::AdView* view = adView.get();
    // A position outside 0 to 2 becomes 1, so -1 and 5 both give 1.
    const auto at = static_cast<audience::AdPosition>(position < 0 || position > 2 ? 1 : position);
    view->AdViewDidLoad = [this, view, at] {
        currentScreenOrientation = "LandscapeLeft";
        view->Show(100.0);
        view->Show(at);
    };
    view->LoadAd();
}

void FacebookADS::LoadInterstitial() {
    AdServices* s = runtime().service<AdServices>();
    if (!s) return;
    // Capturing by reference is fine because load calls the lambda before it returns and does not
    // keep it.
    interstitialAd.load([&] { return s->audienceNetwork().createInterstitial(FacebookInterstitialId); }, false,
                        {&isLoaded, &didClose, false});
}

void FacebookADS::ShowInterstitial() {
    if (!isLoaded) return;
    interstitialAd.show();
    // Cleared whatever show returned, so another request does nothing until the next DidLoad.
    isLoaded = false;
}

void FacebookADS::LoadRewardedVideo() {
    AdServices* s = runtime().service<AdServices>();
    if (!s) return;
    rewardedVideoAd.load([&] { return s->audienceNetwork().createRewardedVideo(FacebookInterstitialId); }, true,
                         {&isLoadedrewarded, &didCloserewarded, false});
}

void FacebookADS::ShowRewardedVideo() {
    if (!isRewardedUsed || !isLoadedrewarded) return;
    rewardedVideoAd.show();
    isLoadedrewarded = false;
}

}  // namespace bayline::ads
