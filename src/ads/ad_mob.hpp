#pragma once
// The AdMob wrapper the ad manager keeps for the whole run: one banner and one
// interstitial, shown at most once per load; after a close or a failed load the
// interstitial loads again, up to 20 failures a run. Every ad event is logged.
#include <memory>
#include <string>

#include "platform/ads/ad_clients.hpp"

namespace bayline {
class PrefStore;
}

namespace bayline::ads {

class AdMob {
public:
    AdMob(adclients::admob::Client& client, PrefStore& prefs);

    std::unique_ptr<adclients::admob::BannerView> bannerView;
    std::unique_ptr<adclients::admob::InterstitialAd> interstitial;

    void RequestBanner(const std::string& adID, adclients::admob::AdSize size, adclients::admob::AdPosition position);
    // Never a second load while one runs: a request then does nothing.
    void RequestInterstitial(const std::string& adID);
    bool ShowInterstitial();
    [[nodiscard]] adclients::admob::AdRequest createAdRequest() const;
    void ReinitializeIterstitial();

    [[nodiscard]] bool stopped() const { return interstitialStopped; }
    [[nodiscard]] int failedLoads() const { return interstitialFailedCounter; }

    static constexpr int kMaxReloads = 20;

private:
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const adclients::admob::AdFailedToLoadEventArgs& args);

    adclients::admob::Client& client_;
    PrefStore& prefs_;
    bool interstitialShowed = false;
    bool interstitialStopped = false;
    int interstitialFailedCounter = 0;
    std::string interstitialID;
    bool interstitialLoading_ = false;
};

}  // namespace bayline::ads
