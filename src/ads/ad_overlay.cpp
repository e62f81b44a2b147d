/*
 * Draws full-screen ads one at a time from a queue and keeps one object per banner id.
 * showFullScreen() queues a request, showNext() puts it on screen and starts its countdown,
 * update() runs the countdown and the back key, and Close() reports the end and moves to the next
 * request. Full-screen ads and banners draw from the same round of promotions. Input is held from
 * the first ad shown until a frame after the last one closes.
 */
#include "ads/ad_overlay.hpp"

#include <cmath>

#include "i18n/labels.hpp"
#include "platform/ads/local_ad_services.hpp"
#include "platform/core/field_codec.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace bayline::ads {

using namespace adclients;

// Started, not created: the overlay of a second ad manager destroyed at its creation never
// starts, so it never takes the drawing over.
void AdOverlay::start() {
    if (AdServices* s = runtime().service<AdServices>(); s && !s->hasPresenter()) s->setPresenter(this, this);
    // Leaves the panel alone if an ad is already showing by now.
    if (!showing) setActive(fullScreen, false);
}

void AdOverlay::holdInput(bool held) {
    holding_ = held;
    if (auto* in = runtime().service<input::Input>()) in->holdInput(held);
}

void AdOverlay::onDestroy() {
    // Without this the game would stay deaf to input if the overlay went away during an ad.
    if (holding_) holdInput(false);
    // Withdraws only its own registration, so another presenter stays in place.
    if (AdServices* s = runtime().service<AdServices>(); s && s->presenter() == this) s->setPresenter(nullptr, nullptr);
}

bool AdOverlay::closable() const { return showing && runtime().time().unscaledTime >= closableAt_; }

void AdOverlay::update() {
    bannerCount = static_cast<int>(banners_.size());
    // Let go a frame after the close, so the key or tap that closed the ad reaches nothing behind it.
    if (!showing && holding_ && runtime().time().frameCount > closedInFrame_) holdInput(false);
    if (!showing) return;
    const double left = closableAt_ - runtime().time().unscaledTime;
    setActive(closeButton, left <= 0.0);
    setActive(countdownBadge, left > 0.0);
    // Rounds up, so 4.2 seconds left reads 5, and 1 stays until the button replaces the badge.
    if (ui::Text* t = countdown.get()) t->text = std::to_string(static_cast<int>(std::ceil(left)));
    // The phone's back key closes an ad that offers its close button.
    if (const auto* in = runtime().service<input::Input>(); in && in->holderKeyUp(input::Key::Escape)) Close();
}

void AdOverlay::showFullScreen(const FullScreenAd& ad, std::function<void()> closed) {
    queue_.push_back({ad, std::move(closed)});
    if (!showing) showNext();
}

void AdOverlay::showPromotionText(ui::Text* label, const AdPromotion& promo) {
    if (!label) return;
    label->text = promo.text;
    if (!promo.TextId.empty()) i18n::setLabel(label, promo.TextId);
}

const AdPromotion* AdOverlay::nextPromotion() {
    if (promotions.empty()) return nullptr;
    // The index only grows and the remainder wraps it: three promotions come in the order 0, 1, 2,
    // 0. The pointer is into the vector, so it must not be kept across a change to the list.
    return &promotions[nextPromotion_++ % promotions.size()];
}

void AdOverlay::showNext() {
    if (queue_.empty()) return;
    Request request = std::move(queue_.front());
    queue_.pop_front();
    closed_ = std::move(request.closed);
    if (const AdPromotion* promo = nextPromotion()) {
        if (ui::Image* p = picture.get()) p->sprite = promo->picture;
        showPromotionText(caption.get(), *promo);
    }
    // The vendor's value is used as the row number, so that table has to stay in value order
    // starting at 0.
    if (ui::Text* s = sponsor.get())
        i18n::setUntranslated(s, i18n::text(runtime(), "AD", adLabel) + " \u00b7 " +
                                     EnumNames<AdVendor>::entries[static_cast<std::size_t>(request.ad.vendor)].second);
    const float delay = request.ad.format == AdFormat::RewardedVideo ? rewardedCloseDelay : closeDelay;
    closableAt_ = runtime().time().unscaledTime + delay;
    showing = true;
    holdInput(true);
    ++shownCount;
    setActive(fullScreen, true);
    setActive(closeButton, delay <= 0.0f);
    // Sets the countdown and buttons at once, without waiting a frame. A back key that closed the
    // previous ad may still be seen here, but Close() refuses until the new delay has passed.
    update();
}

void AdOverlay::Close() {
    if (!closable()) return;
    showing = false;
    // Input is not released here: a queued ad keeps it held, and otherwise an ad closed in frame
    // 100 lets go in frame 101 at the earliest.
    closedInFrame_ = runtime().time().frameCount;
    setActive(fullScreen, false);
    if (auto closed = std::move(closed_)) closed();
    closed_ = {};
    showNext();
}

// A known id keeps its object and promotion and is only placed again; a promotion is chosen when
// the object is first made.
void AdOverlay::showBanner(int id, const BannerPlacement& placement) {
    Ref<GameObject>& slot = banners_[id];
    if (!slot) {
        GameObject* parent = banners.get() ? banners.get() : &gameObject();
        auto made = runtime().instantiate(bannerTemplate, parent);
        if (!made) return;
        slot.reset(made.value());
        if (const AdPromotion* promo = nextPromotion()) {
            if (auto* p = slot->findChild("Picture")) if (auto* img = p->getComponent<ui::Image>()) img->sprite = promo->picture;
            if (auto* c = slot->findChild("Caption")) showPromotionText(c->getComponent<ui::Text>(), *promo);
        }
    }
    auto* rect = slot->getComponent<ui::RectTransform>();
    if (!rect) return;
    // Anchor points of the seven AdMob positions, and the audience network's offset from the top.
    static constexpr glm::vec2 kAnchors[] = {{0.5f, 1}, {0.5f, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 0}, {0.5f, 0.5f}, {0.5f, 1}};
    // The anchor's value picks the row, so the table must follow the order of BannerAnchor.
    const glm::vec2 a = kAnchors[static_cast<std::size_t>(placement.anchor)];
    // A width of zero or less means the full width of the parent. At the bottom with height 50,
    // the anchors run from (0, 0) to (1, 0) and sizeDelta is (0, 50), adding nothing to the
    // stretched width.
    const bool spans = placement.widthDp <= 0.0f;
    rect->anchorMin = spans ? glm::vec2{0, a.y} : a;
    rect->anchorMax = spans ? glm::vec2{1, a.y} : a;
    // The pivot equals the anchor, so the banner lies inside the edge it is attached to.
    rect->pivot = a;
    rect->sizeDelta = {spans ? 0.0f : placement.widthDp, placement.heightDp};
    // Y points up, so an offset of 40 from the top becomes -40.
    rect->anchoredPosition = {0, placement.anchor == BannerAnchor::FromTop ? -placement.offsetYDp : 0.0f};
    slot->setActive(true);
    bannerCount = static_cast<int>(banners_.size());
}

// Ignores an unknown id. Showing the same id again later builds a new object with the next
// promotion.
void AdOverlay::hideBanner(int id) {
    auto it = banners_.find(id);
    if (it == banners_.end()) return;
    if (GameObject* o = it->second.get()) runtime().destroy(*o);
    banners_.erase(it);
    bannerCount = static_cast<int>(banners_.size());
}

}  // namespace bayline::ads
