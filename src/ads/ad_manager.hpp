#pragma once
// The ad manager: game events ask it for the next ad of a numbered rotation; it walks
// that rotation, tries the chosen source and, when that has nothing ready, the rotation's
// fallback. It also creates and switches the AdMob banner. One per run (single_instance.hpp).
//
// Sources: ADMOBINTERSTITIAL through the AdMob wrapper, CHARTBOOST(REWARDEDVIDEO) and
// VORNADS(REWARDEDVIDEO) through their clients; EMPTY counts as shown. Every outcome goes
// to the debug log only, and no identifier, app id, key or signature ever does.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_mob.hpp"
#include "ads/ad_sequence.hpp"
#include "ads/release_date.hpp"
#include "platform/core/component.hpp"

namespace bayline::adclients {
class AdServices;
}

namespace bayline::ads {

class AdManager final : public Component {
public:
    int Day = 0, Month = 0, Year = 0;
    std::vector<AdSequence> adSequences;
    FullScreenCap fullScreenCap;
    bool admobBanner = false;
    BannerSize admobBannerSize = BannerSize::SmartBanner;
    adclients::admob::AdPosition admobBannerPosition = adclients::admob::AdPosition::Top;
    std::string aSAdmobBannerID, aSAdmobInterstitialID;
    std::string aSChartboostID, aSChartboostSignature;
    std::string aSVornAdsID;

    // The registered manager after initialize(), or nullptr when the run has none.
    static AdManager* Instance();
    static Ref<AdManager> _instance;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void initialize();
    void ShowSequence(int sequenceId);
    void ShowBanner();
    void HideBanner();
    void ShowFailover(AdNetwork current, AdNetwork failOver);
    void ShowDefaultFailover(AdNetwork current);
    [[nodiscard]] bool IsRewardedReady();
    [[nodiscard]] bool ShowAdsForTimeCheck() const;
    void AdCallbackhandler(adclients::vornads::ShowResult result);
    void didCompleteRewardedVideo(const std::string& location, int reward);

    [[nodiscard]] AdMob* adMobWrapper() const { return adMob.get(); }
    [[nodiscard]] int currentSequence() const { return currentSeqNum; }

    // The console's and tests' view.
    bool initialized = false;
    int currentSeqNum = 0;

private:
    // Shown: an ad took the screen. NotReady: the source had nothing. Nothing: EMPTY.
    enum class Outcome { Shown, NotReady, Nothing };
    // True when an ad was shown or nothing was to be shown (EMPTY).
    bool showAdNetwork(AdNetwork network);
    Outcome tryShow(AdNetwork network);
    void requestBanner();
    void requestInterstitial();
    void initChartboost();
    void initVornAds();
    [[nodiscard]] adclients::AdServices* services() const;

    std::optional<ReleaseDate> releaseDate;
    std::string admobBannerID, admobInterstitialID, chartboostID, chartboostSignature, vornAdsID;
    bool initAdmobBanner = false, initAdmobInterstitial = false;
    std::unique_ptr<AdMob> adMob;
    FullScreenGate gate_;
    int chartboostSubscription_ = 0;
};

}  // namespace bayline::ads
