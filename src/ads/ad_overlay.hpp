#pragma once
// The game's drawing of the ads the local ad services show: house promotions of the game's
// own levels, cars and modes, each a picture and a line of text. A full-screen ad covers
// the whole screen on the top canvas, so nothing behind it can be pressed, and offers its
// close button after a short countdown (the back key closes it then too); keys, pads and
// tilt reach nothing behind it; banners are
// strips of the template `bannerTemplate`. It lives under the kept ad manager's object, so
// an ad asked for just before a scene load survives that load.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ads/ad_presenter.hpp"
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline {
class GameObject;
}
namespace bayline::ui {
class Image;
class Text;
}  // namespace bayline::ui

namespace bayline::ads {

struct AdPromotion {
    std::string picture;   // texture asset
    std::string text;      // English, shown while the language table lacks TextId
    std::string TextId;    // the language table's key for the text

    static void describeFields(FieldListOf<AdPromotion> auto& f) {
        f.field("picture", &AdPromotion::picture).field("text", &AdPromotion::text).field("TextId", &AdPromotion::TextId);
    }
};

class AdOverlay final : public Component, public adclients::AdPresenter {
public:
    Ref<GameObject> fullScreen;
    Ref<ui::Image> picture;
    Ref<ui::Text> caption;
    Ref<ui::Text> sponsor;
    Ref<GameObject> closeButton;
    Ref<GameObject> countdownBadge;   // shown while the countdown runs, in place of the close button
    Ref<ui::Text> countdown;
    float closeDelay = 5.0f;            // real seconds before an interstitial can be closed
    float rewardedCloseDelay = 10.0f;   // and a rewarded video
    std::string adLabel = "Ad";         // before the service's name on the sponsor line (table key "AD")
    std::vector<AdPromotion> promotions;
    std::string bannerTemplate = "AdBanner";
    Ref<GameObject> banners;   // the banners' parent, drawn under the full-screen ad

    void start() override;
    void update() override;
    void onDestroy() override;

    // The close button's operation; nothing before the countdown has run out.
    void Close();

    void showFullScreen(const adclients::FullScreenAd& ad, std::function<void()> closed) override;
    void showBanner(int id, const adclients::BannerPlacement& placement) override;
    void hideBanner(int id) override;

    // The console's and tests' view.
    bool showing = false;
    int shownCount = 0;
    int bannerCount = 0;

private:
    struct Request {
        adclients::FullScreenAd ad;
        std::function<void()> closed;
    };
    void showNext();
    [[nodiscard]] const AdPromotion* nextPromotion();
    static void showPromotionText(ui::Text* label, const AdPromotion& promo);
    [[nodiscard]] bool closable() const;
    // While a full-screen ad shows, the game's own reads of keys, pads and tilt see nothing.
    void holdInput(bool held);

    std::deque<Request> queue_;
    std::function<void()> closed_;
    double closableAt_ = 0.0;
    std::size_t nextPromotion_ = 0;
    std::map<int, Ref<GameObject>> banners_;
    bool holding_ = false;
    long closedInFrame_ = 0;
};

}  // namespace bayline::ads
