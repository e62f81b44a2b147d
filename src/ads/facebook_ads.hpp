#pragma once
// The simpler audience-network wrapper: loads a banner (when asked), an interstitial and a
// rewarded video, and loads each again right after a show request. One per run.
#include <memory>
#include <string>

#include "ads/audience_ads.hpp"
#include "platform/core/component.hpp"

namespace bayline::ads {

class FacebookADS final : public Component {
public:
    std::string FacebookBannerId, FacebookInterstitialId;
    bool FacebookBannerShow = false;
    int _FacebookBannerPosition = 1;   // 0 custom, 1 top, 2 bottom

    // The registered wrapper, initialised again on every access.
    static FacebookADS* Instance();
    static Ref<FacebookADS> _instance;

    void awake() override;
    void onDestroy() override;

    void initialize();
    void Facebook_Banner_Ads_Load() { LoadBanner(_FacebookBannerPosition); }
    void Facebook_Interstitial_Ads_Initialize() { LoadInterstitial(); }
    void Facebook_Rewarded_Ads_Initialize() { LoadRewardedVideo(); }
    void Facebook_Interstitial_Ads_Show();
    void Facebook_Show_Ads_Rewarded();
    void Facebook_distroy_Ads_Banner() { OnDestroybanner(); }
    void OnDestroybanner();
    void LoadBanner(int position);
    void LoadInterstitial();
    void ShowInterstitial();
    void LoadRewardedVideo();
    void ShowRewardedVideo();

    // The console's and tests' view.
    bool isLoaded = false, didClose = false;
    bool didCloserewarded = false, isLoadedrewarded = false;
    bool isRewardedUsed = false;   // nothing sets it: rewarded videos load but never show
    int currentAdViewPosition = 0;
    std::string currentScreenOrientation;

private:
    std::unique_ptr<adclients::audience::AdView> adView;
    InterstitialSlot interstitialAd;
    RewardedSlot rewardedVideoAd;
};

}  // namespace bayline::ads
