#pragma once
// What both audience-network wrappers share: the event log lines of their interstitials
// and rewarded videos, and the slot holding one ad of a kind. A slot never starts a second
// load while one runs and disposes the old ad before it creates a new one, so a late event
// of an old ad cannot mark the new one loaded; an ad on the screen is kept until it closes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_clients.hpp"

namespace bayline::ads {

// The flags a wrapper keeps per kind of ad.
struct AudienceFlags {
    bool* loaded = nullptr;
    bool* closed = nullptr;
    bool clearLoadedOnFailure = false;
};

template <typename Ad>
class AudienceSlot {
public:
    // Creates (through `create`) and loads a new ad, unless a load is under way.
    void load(const std::function<std::unique_ptr<Ad>()>& create, bool rewarded, AudienceFlags flags);
    // Shows the current ad; false when it has nothing to show.
    bool show();
    void dispose();
    [[nodiscard]] bool loading() const { return loading_; }

private:
    void connect(Ad& ad, bool rewarded, AudienceFlags flags);
    void closed(Ad* ad);

    std::unique_ptr<Ad> current_;
    std::vector<std::unique_ptr<Ad>> onScreen_;
    std::unique_ptr<Ad> lastClosed_;   // kept until the next close: its event may still be running
    bool loading_ = false;
};

using InterstitialSlot = AudienceSlot<adclients::audience::InterstitialAd>;
using RewardedSlot = AudienceSlot<adclients::audience::RewardedVideoAd>;

}  // namespace bayline::ads
