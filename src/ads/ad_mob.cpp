/*
 * Creates AdMob ads, wires their events and keeps one interstitial in a cycle of load, show, close
 * and reload. RequestInterstitial() sets the loading flag, the loaded or failed event clears it,
 * and a close or a tolerated failure goes through ReinitializeIterstitial() back to a new request.
 * The flags for loading, shown and stopped decide whether a request or a show has any effect.
 */
#include "ads/ad_mob.hpp"

#include "platform/core/log.hpp"
#include "platform/core/prefs.hpp"
#include "state/keys.hpp"

namespace bayline::ads {

using namespace adclients::admob;

AdMob::AdMob(Client& client, PrefStore& prefs) : client_(client), prefs_(prefs) {}

AdRequest AdMob::createAdRequest() const {
    AdRequest request;
    // Tells AdMob whether to serve non-personalised ads: a stored 1 sends "1", anything else "0".
    // The preference is read for each request, so a changed choice counts from the next load.
    request.extras["npa"] = prefs_.getInt(state::keys::AdmobGdpr) == 1 ? "1" : "0";
    return request;
}

void AdMob::RequestBanner(const std::string& adID, AdSize size, AdPosition position) {
    // Replaces any earlier banner. The handlers are attached before LoadAd(), so no event of the
    // load is missed.
    bannerView = client_.createBannerView(adID, size, position);
    AdEvents& e = bannerView->events;
    e.OnAdLoaded = [] { log::info("ads", "HandleAdLoaded event received."); };
    e.OnAdFailedToLoad = [](const AdFailedToLoadEventArgs& args) {
        log::info("ads", "HandleFailedToReceiveAd event received with message: {}", args.Message);
    };
    e.OnAdOpening = [] { log::info("ads", "HandleAdOpened event received"); };
    e.OnAdClosed = [] {
        log::info("ads", "HandleAdClosing event received");
        log::info("ads", "HandleAdClosed event received");
    };
    e.OnAdLeavingApplication = [] { log::info("ads", "HandleAdLeftApplication event received"); };
    bannerView->LoadAd(createAdRequest());
}

void AdMob::RequestInterstitial(const std::string& adID) {
    // Kept even when a running load makes this call return, so the next reload uses the newest id.
    interstitialID = adID;
    if (interstitialLoading_) return;
    // The old ad goes first, so none of its events can reach the new one.
    if (interstitial) interstitial->Destroy();
    interstitial = client_.createInterstitial(adID);
    AdEvents& e = interstitial->events;
    e.OnAdLoaded = [this] { HandleInterstitialLoaded(); };
    e.OnAdFailedToLoad = [this](const AdFailedToLoadEventArgs& args) { HandleInterstitialFailedToLoad(args); };
    e.OnAdOpening = [] { log::info("ads", "HandleInterstitialOpened event received"); };
    e.OnAdClosed = [this] {
        log::info("ads", "HandleInterstitialClosing event received");
        log::info("ads", "HandleInterstitialClosed event received");
        ReinitializeIterstitial();
    };
    e.OnAdLeavingApplication = [] { log::info("ads", "HandleInterstitialLeftApplication event received"); };
    // Set before LoadAd(), so an event raised inside that call would clear the flag and not be
    // overwritten by it.
    interstitialLoading_ = true;
    interstitial->LoadAd(createAdRequest());
    interstitialShowed = false;
}

bool AdMob::ShowInterstitial() {
    // A shown ad blocks further shows until a new request clears the flag; a stopped wrapper
    // refuses for good, as nothing clears interstitialStopped.
    if (interstitialShowed || interstitialStopped) {
        log::info("ads", "Interstitial already showed");
        return false;
    }
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        interstitialShowed = true;
        return true;
    }
    log::info("ads", "Interstitial is not ready yet.");
    return false;
}

void AdMob::ReinitializeIterstitial() {
    if (interstitialLoading_) return;
    if (interstitial) interstitial->Destroy();
    interstitial.reset();
    RequestInterstitial(interstitialID);
    interstitialShowed = false;
}

void AdMob::HandleInterstitialLoaded() {
    interstitialLoading_ = false;
    log::info("ads", "HandleInterstitialLoaded event received.");
}

void AdMob::HandleInterstitialFailedToLoad(const AdFailedToLoadEventArgs& args) {
    // Has to be cleared first, because ReinitializeIterstitial() returns at once while a load is
    // marked as running.
    interstitialLoading_ = false;
    log::info("ads", "HandleInterstitialFailedToLoad event received with message: {}", args.Message);
    log::info("ads", "{}", AdFailedToLoadEventArgs::toString());
    // The counter is not reset by a successful load, so it adds up over the wrapper's life.
    // Failures 1 to 20 each start a reload; the 21st finds the counter at 20, raises it to 21 and
    // stops the interstitial.
    if (interstitialFailedCounter < kMaxReloads) {
        ++interstitialFailedCounter;
        ReinitializeIterstitial();
    } else {
        ++interstitialFailedCounter;
        interstitialStopped = true;
    }
}

}  // namespace bayline::ads
