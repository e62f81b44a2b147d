#pragma once
// The fuller audience-network wrapper: keeps an interstitial (and, when used, a rewarded
// video) loaded by checking once a second, and hands a show request it cannot serve to the
// ad manager's rotation (0 for an interstitial, 3 for a rewarded video). One per run.
#include <memory>
#include <optional>
#include <string>

#include "ads/audience_ads.hpp"
#include "ads/release_date.hpp"
#include "platform/core/component.hpp"

namespace bayline::ads {

class FBManager final : public Component {
public:
    std::string BannerID, InitID, NativeID, NativeBannerID;
    bool isRewardedUsed = false;
    std::string RewardedID;
    int Day = 0, Month = 0, Year = 0;

    static FBManager* Instance() { return _instance.get(); }
    static Ref<FBManager> _instance;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void ShowBanner(int position);   // 0 custom, 1 top, 2 bottom
    void HideBanner();
    void LoadInterstitial();
    void ShowInterstitial();
    void LoadRewardedVideo();
    void ShowRewardedVideo();
    [[nodiscard]] bool ShowAdsForTimeCheck() const;

    // The console's and tests' view.
    bool isLoaded = false, didClose = false;
    float totalTime = 1.0f;
    int ad = 1;
    bool isLoadedRewarded = false, didCloseRewarded = false;

private:
    std::unique_ptr<adclients::audience::AdView> adView;
    InterstitialSlot interstitialAd;
    RewardedSlot rewardedVideoAd;
    std::optional<ReleaseDate> releaseDate;
    bool registered_ = false;
};

}  // namespace bayline::ads
