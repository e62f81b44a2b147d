// AdMob over the local service: banners of every size, interstitials.
#include "platform/ads/local_ad_services.hpp"
#include "platform/ads/local_clients.hpp"

namespace bayline::adclients {
namespace {

using namespace admob;

// The library's sizes in density-independent pixels; a smart banner spans the screen.
BannerPlacement placementOf(AdSize size, AdPosition position) {
    BannerPlacement p;
    switch (size) {
        case AdSize::Banner: p.widthDp = 320, p.heightDp = 50; break;
        case AdSize::MediumRectangle: p.widthDp = 300, p.heightDp = 250; break;
        case AdSize::IABBanner: p.widthDp = 468, p.heightDp = 60; break;
        case AdSize::Leaderboard: p.widthDp = 728, p.heightDp = 90; break;
        case AdSize::SmartBanner: p.widthDp = 0, p.heightDp = 50; break;
    }
    // AdPosition::BottomLeft is 4 and so is BannerAnchor::BottomLeft. A value inserted into either
    // enum ahead of the others would shift the banners without a compile error; FromTop, the
    // eighth anchor, has no AdPosition.
    p.anchor = static_cast<BannerAnchor>(position);   // the first seven anchors in the same order
    return p;
}

// Hands the service's events to the ad object's handlers as they are at delivery.
template <typename Owner>
void connect(LocalAd& ad, Owner* owner) {
    // The handlers are looked up through the owner at each event, so one assigned after
    // construction still counts. The owner is held as a plain pointer and must be alive whenever
    // an event is delivered.
    ad.loaded = [owner] { if (owner->events.OnAdLoaded) owner->events.OnAdLoaded(); };
    ad.failed = [owner](const std::string& message) {
        if (owner->events.OnAdFailedToLoad) owner->events.OnAdFailedToLoad(AdFailedToLoadEventArgs{message});
    };
    ad.opening = [owner] { if (owner->events.OnAdOpening) owner->events.OnAdOpening(); };
    ad.closed = [owner] { if (owner->events.OnAdClosed) owner->events.OnAdClosed(); };
}

class LocalBannerView final : public BannerView, LocalAdHolder {
public:
    LocalBannerView(AdServices& services, AdSize size, AdPosition position)
        : LocalAdHolder(services, services.createBanner(AdVendor::AdMob, placementOf(size, position))) {
        connect(*ad_, this);
        // createBanner() leaves the flag false, which would draw the banner as soon as it loaded.
        ad_->bannerHidden = true;   // loads out of sight; Show puts it on the screen
    }
    // The request's extras play no part. Once the banner is loaded a further call does nothing, as
    // a banner does not go back to Idle; after a failed load it tries again.
    void LoadAd(const AdRequest&) override { services_.load(ad_); }
    // Before the load has finished this only clears the hidden flag, and the completion then draws
    // the banner; afterwards it is drawn at once.
    void Show() override { services_.setBannerShown(ad_, true); }
    void Hide() override { services_.setBannerShown(ad_, false); }
    void Destroy() override { services_.dispose(ad_); }
};

class LocalInterstitial final : public InterstitialAd, LocalAdHolder {
public:
    explicit LocalInterstitial(AdServices& services)
        : LocalAdHolder(services, services.createAd(AdVendor::AdMob, AdFormat::Interstitial)) {
        connect(*ad_, this);
    }
    void LoadAd(const AdRequest&) override { services_.load(ad_); }
    // False again from the moment the ad is shown. Closing it returns it to Idle, so the same
    // object needs another LoadAd before the next Show.
    [[nodiscard]] bool IsLoaded() const override { return ad_->state == LocalAd::State::Loaded; }
    void Show() override { services_.show(ad_); }
    void Destroy() override { services_.dispose(ad_); }
};

class LocalAdMob final : public Client {
public:
    explicit LocalAdMob(AdServices& services) : services_(services) {}
    // The unit id is not used: each call makes a view with its own ad and banner id, even for the
    // same unit.
    std::unique_ptr<BannerView> createBannerView(const std::string&, AdSize size, AdPosition position) override {
        return std::make_unique<LocalBannerView>(services_, size, position);
    }
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string&) override {
        return std::make_unique<LocalInterstitial>(services_);
    }

private:
    AdServices& services_;
};

}  // namespace

std::unique_ptr<admob::Client> makeLocalAdMob(AdServices& services) { return std::make_unique<LocalAdMob>(services); }

}  // namespace bayline::adclients
