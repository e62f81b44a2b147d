/*
 * Runs the life of one kind of full-screen ad: load creates it and wires its events, show moves it
 * to the on-screen list, and its close event disposes it. The events write through the flag
 * pointers in AudienceFlags, so the wrapper that owns those flags must outlive the ads.
 */
#include "ads/audience_ads.hpp"

#include <algorithm>

#include "platform/core/log.hpp"

namespace bayline::ads {

template <typename Ad>
void AudienceSlot<Ad>::load(const std::function<std::unique_ptr<Ad>()>& create, bool rewarded, AudienceFlags flags) {
    // loading_ is cleared by DidLoad, DidFailWithError or dispose. Past this check, an ad that is
    // loaded but not yet shown is disposed and replaced.
    if (loading_) return;
    if (current_) current_->Dispose();
    current_ = create();
    connect(*current_, rewarded, flags);
    // Set before LoadAd, because an event fired from inside that call would clear the flag and a
    // later assignment would leave it stuck at true.
    loading_ = true;
    current_->LoadAd();
}

template <typename Ad>
bool AudienceSlot<Ad>::show() {
    if (!current_ || !current_->Show()) return false;
    // Leaving current_ empty lets the next load run without disposing the ad the player is
    // watching.
    onScreen_.push_back(std::move(current_));
    return true;
}

template <typename Ad>
void AudienceSlot<Ad>::dispose() {
    if (current_) current_->Dispose();
    current_.reset();
    for (auto& ad : onScreen_) ad->Dispose();
    onScreen_.clear();
    loading_ = false;
}

template <typename Ad>
void AudienceSlot<Ad>::closed(Ad* ad) {
    auto it = std::find_if(onScreen_.begin(), onScreen_.end(), [ad](const auto& a) { return a.get() == ad; });
    if (it == onScreen_.end()) return;
    (*it)->Dispose();
    // Freed after the event that is running on it has returned.
    std::unique_ptr<Ad> done = std::move(*it);
    onScreen_.erase(it);
    // This assignment frees the ad closed before this one, not the one whose event is running.
    lastClosed_ = std::move(done);
}

template <typename Ad>
void AudienceSlot<Ad>::connect(Ad& ad, bool rewarded, AudienceFlags flags) {
    const char* kind = rewarded ? "RewardedVideo" : "Interstitial";
    adclients::audience::FullScreenEvents& e = ad.events;
    e.DidLoad = [this, kind, flags] {
        loading_ = false;
        log::info("ads", "{} ad loaded.", kind);
        *flags.loaded = true;
        *flags.closed = false;
    };
    e.DidFailWithError = [this, kind, flags](const std::string& error) {
        loading_ = false;
        log::info("ads", "{} ad failed to load with error: {}", kind, error);
        // FBManager asks for this, so its once-a-second check sees the flag down and tries again;
        // FacebookADS does not.
        if (flags.clearLoadedOnFailure) *flags.loaded = false;
    };
    e.WillLogImpression = [kind] { log::info("ads", "{} ad logged impression.", kind); };
    e.DidClick = [kind] { log::info("ads", "{} ad clicked.", kind); };
    e.DidSucceed = [] { log::info("ads", "Rewarded video ad validated by server"); };
    e.DidFail = [] { log::info("ads", "Rewarded video ad not validated, or no response from server"); };
    e.DidClose = [this, rewarded, flags, self = &ad] {
        log::info("ads", "{}", rewarded ? "Rewarded video ad did close." : "Interstitial ad did close.");
        *flags.closed = true;
        closed(self);
    };
    e.ActivityDestroyed = [rewarded, flags] {
        // DidClose has already raised this flag after a normal close, so only an early end is
        // logged.
        if (*flags.closed) return;
        if (rewarded) {
            log::info("ads", "Rewarded video activity destroyed without being closed first.");
            log::info("ads", "Game should resume. User should not get a reward.");
        } else {
            log::info("ads", "Interstitial activity destroyed without being closed first.");
            log::info("ads", "Game should resume.");
        }
    };
}

// The method bodies live in this file, so other files can link only against the kinds instantiated
// here.
template class AudienceSlot<adclients::audience::InterstitialAd>;
template class AudienceSlot<adclients::audience::RewardedVideoAd>;

}  // namespace bayline::ads
