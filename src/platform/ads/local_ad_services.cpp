/*
 * Runs the ads of the local vendor clients through one set of states: Idle, Loading, Loaded,
 * Showing and back to Idle, with Disposed as the end. Asking for a load or a show changes the
 * state at once, while the events it leads to are queued by post() and delivered by beginFrame()
 * at the start of a later frame. Drawing goes to the presenter, looked up afresh at each use, and
 * the end of a full-screen ad comes back through the callback that present() hands over. Banners
 * share the loading but stay Loaded while they are shown or hidden.
 */
#include "platform/ads/local_ad_services.hpp"

#include <algorithm>

#include "platform/ads/local_clients.hpp"
#include "platform/core/field_codec.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::adclients {

// The weak pointer keeps the queue from holding an ad alive after its owner has let it go.
struct AdServices::Pending {
    std::weak_ptr<LocalAd> ad;
    double due = 0.0;   // unscaled time
    std::function<void(LocalAd&)> event;
};

struct AdServices::Clients {
    std::unique_ptr<admob::Client> admob;
    std::unique_ptr<chartboost::Client> chartboost;
    std::unique_ptr<vornads::Client> vornAds;
    std::unique_ptr<audience::Client> audience;
};

AdServices::AdServices(Runtime& runtime) : runtime_(runtime), clients_(std::make_unique<Clients>()) {
    clients_->admob = makeLocalAdMob(*this);
    clients_->chartboost = makeLocalChartboost(*this);
    clients_->vornAds = makeLocalVornAds(*this);
    clients_->audience = makeLocalAudienceNetwork(*this);
}

// Defined here, where Clients is a complete type, which the unique_ptr needs to delete it.
AdServices::~AdServices() = default;

admob::Client& AdServices::admob() { return *clients_->admob; }
chartboost::Client& AdServices::chartboost() { return *clients_->chartboost; }
vornads::Client& AdServices::vornAds() { return *clients_->vornAds; }
audience::Client& AdServices::audienceNetwork() { return *clients_->audience; }

void AdServices::setPresenter(AdPresenter* presenter, const Lifetime* lifetime) {
    presenter_ = presenter;
    // Without a lifetime the token is empty and counts as expired, so presenter() returns null
    // even for a non-null pointer.
    presenterToken_ = lifetime ? lifetime->lifetimeToken() : std::weak_ptr<char>{};
}

AdPresenter* AdServices::presenter() const { return presenterToken_.expired() ? nullptr : presenter_; }

void AdServices::beginFrame(Runtime& runtime) {
    const double now = runtime.time().unscaledTime;
    // Events run from a copy: they load, show and post again.
    std::vector<Pending> due;
    // Stable, so events due in the same frame run in the order they were posted, not by due time.
    // An event due at 13.0 waits through a frame at 12.98 and runs in one at 13.01.
    auto split = std::stable_partition(pending_.begin(), pending_.end(), [now](const Pending& p) { return p.due > now; });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    // The state is tested just before each event, so an ad disposed by an earlier event of the
    // same batch gets no more.
    for (Pending& p : due)
        if (auto ad = p.ad.lock(); ad && ad->state != LocalAd::State::Disposed) p.event(*ad);
}

std::shared_ptr<LocalAd> AdServices::createAd(AdVendor vendor, AdFormat format) {
    auto ad = std::make_shared<LocalAd>();
    ad->vendor = vendor;
    ad->format = format;
    return ad;
}

std::shared_ptr<LocalAd> AdServices::createBanner(AdVendor vendor, const BannerPlacement& placement) {
    auto ad = createAd(vendor, AdFormat::Interstitial);
    ad->banner = true;
    ad->bannerId = nextBannerId_++;
    ad->placement = placement;
    // Overrides whatever vendor the caller's placement held, since a default one says AdMob.
    ad->placement.vendor = vendor;
    return ad;
}

LocalAdSettings AdServices::settings(AdVendor vendor) const {
    // The first component found for the vendor wins. Out-of-range data is pulled in: a fill rate
    // of 1.5 counts as 1, a delay of -2 as 0.
    for (const LocalAdService* s : runtime_.findObjectsOfType<LocalAdService>())
        if (s->vendor == vendor) return {std::clamp(s->fillRate, 0.0f, 1.0f), std::max(0.0f, s->loadDelay)};
    return {};
}

void AdServices::load(const std::shared_ptr<LocalAd>& ad) {
    if (ad->state != LocalAd::State::Idle) return;
    ad->state = LocalAd::State::Loading;
    ++loadsStarted_[static_cast<std::size_t>(ad->vendor)];
    const std::uint64_t number = ++ad->loadNumber;
    // The delay is the one set when the load starts, the fill rate the one set when it ends.
    post(ad, settings(ad->vendor).loadDelay, [this, number](LocalAd& a) {
        if (a.loadNumber != number || a.state != LocalAd::State::Loading) return;
        // With a fill rate of 0.25 a draw of 0.2 fills and one of 0.3 fails; a rate of 0 never
        // fills.
        const bool fills = std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < settings(a.vendor).fillRate;
        if (!fills) {
            // Idle before the handler runs, so the handler can start the next load itself.
            a.state = LocalAd::State::Idle;
            if (a.failed) a.failed("No fill");
            return;
        }
        a.state = LocalAd::State::Loaded;
        if (a.banner && !a.bannerHidden)
            if (AdPresenter* p = presenter()) p->showBanner(a.bannerId, a.placement);
        if (a.loaded) a.loaded();
    });
}

bool AdServices::show(const std::shared_ptr<LocalAd>& ad) {
    if (ad->banner || ad->state != LocalAd::State::Loaded) return false;
    ad->state = LocalAd::State::Showing;
    // Queued before present(), which without a presenter closes the ad at once: opening must stand
    // ahead of closed in the queue.
    post(ad, 0.0, [](LocalAd& a) {
        if (a.opening) a.opening();
        if (a.impression) a.impression();
    });
    present(ad);
    return true;
}

void AdServices::present(const std::shared_ptr<LocalAd>& ad) {
    std::weak_ptr<LocalAd> weak = ad;
    auto closed = [this, weak] {
        auto a = weak.lock();
        // Only the first close of a showing ad counts; a repeated one, or one after disposal, does
        // nothing.
        if (!a || a->state != LocalAd::State::Showing) return;
        a->state = LocalAd::State::Idle;
        post(a, 0.0, [](LocalAd& shown) {
            if (shown.format == AdFormat::RewardedVideo && shown.completed) shown.completed();
            if (shown.closed) shown.closed();
        });
    };
    if (AdPresenter* p = presenter()) p->showFullScreen({ad->vendor, ad->format}, closed);
    else closed();
}

void AdServices::setBannerShown(const std::shared_ptr<LocalAd>& ad, bool shown) {
    if (!ad->banner || ad->state == LocalAd::State::Disposed) return;
    // Recorded even without a presenter or a finished load, because the load's completion reads it
    // to decide whether to draw the banner.
    ad->bannerHidden = !shown;
    AdPresenter* p = presenter();
    if (!p) return;
    if (!shown) p->hideBanner(ad->bannerId);
    else if (ad->state == LocalAd::State::Loaded) p->showBanner(ad->bannerId, ad->placement);
}

void AdServices::dispose(const std::shared_ptr<LocalAd>& ad) {
    if (ad->state == LocalAd::State::Disposed) return;
    if (ad->banner)
        if (AdPresenter* p = presenter()) p->hideBanner(ad->bannerId);
    ad->state = LocalAd::State::Disposed;
}

void AdServices::post(const std::shared_ptr<LocalAd>& ad, double delaySeconds, std::function<void(LocalAd&)> event) {
    pending_.push_back({ad, runtime_.time().unscaledTime + delaySeconds, std::move(event)});
}

void installAds(Runtime& runtime) {
    if (runtime.service<AdServices>()) return;
    runtime.registry()
        .add<LocalAdService>("LocalAdService")
        .field("vendor", &LocalAdService::vendor)
        .field("fillRate", &LocalAdService::fillRate)
        .field("loadDelay", &LocalAdService::loadDelay);
    runtime.addService(std::make_unique<AdServices>(runtime));
}

}  // namespace bayline::adclients
