#pragma once
// What the local ad services ask the game to draw. The services decide when an ad has
// loaded and may show; the game draws it (a full-screen ad over everything that takes the
// input, a banner strip) and says when the player closed a full-screen ad.
#include <array>
#include <functional>
#include <utility>

#include "platform/core/field_declarations.hpp"

namespace bayline::adclients {

enum class AdVendor { AdMob, Chartboost, VornAds, AudienceNetwork };
enum class AdFormat { Interstitial, RewardedVideo };

struct FullScreenAd {
    AdVendor vendor = AdVendor::AdMob;
    AdFormat format = AdFormat::Interstitial;
};

// Where a banner sits, in density-independent pixels (one canvas unit of the reference
// 1280x720 canvas). widthDp 0 spans the screen.
enum class BannerAnchor { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center, FromTop };
struct BannerPlacement {
    AdVendor vendor = AdVendor::AdMob;
    float widthDp = 320.0f;
    float heightDp = 50.0f;
    BannerAnchor anchor = BannerAnchor::Top;
    float offsetYDp = 0.0f;   // FromTop: the banner's top edge below the screen's
};

class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // Shows the ad until the player closes it; then `closed` is called, once.
    virtual void showFullScreen(const FullScreenAd& ad, std::function<void()> closed) = 0;
    // Shows (or moves) banner `id`; hideBanner takes it away. Ids are the services'.
    virtual void showBanner(int id, const BannerPlacement& placement) = 0;
    virtual void hideBanner(int id) = 0;
};

}  // namespace bayline::adclients

namespace bayline {
template <>
struct EnumNames<adclients::AdVendor> {
    static constexpr std::array<std::pair<adclients::AdVendor, const char*>, 4> entries{{
        {adclients::AdVendor::AdMob, "AdMob"}, {adclients::AdVendor::Chartboost, "Chartboost"},
        {adclients::AdVendor::VornAds, "VornAds"}, {adclients::AdVendor::AudienceNetwork, "AudienceNetwork"},
    }};
};
}  // namespace bayline
