// The audience network over the local service: 50-dp banners, interstitials and rewarded
// videos, one load and one show per ad object.
#include "platform/ads/local_ad_services.hpp"
#include "platform/ads/local_clients.hpp"

namespace bayline::adclients {
namespace {

using namespace audience;

// Takes the events struct rather than the ad object because interstitials and rewarded videos
// share it. The opening event is left unset, as this interface has none, and the service skips
// empty handlers. For a rewarded video DidSucceed arrives just before DidClose, the order in which
// the service calls them.
void connect(LocalAd& ad, FullScreenEvents* events) {
    ad.loaded = [events] { if (events->DidLoad) events->DidLoad(); };
    ad.failed = [events](const std::string& error) { if (events->DidFailWithError) events->DidFailWithError(error); };
    ad.impression = [events] { if (events->WillLogImpression) events->WillLogImpression(); };
    ad.completed = [events] { if (events->DidSucceed) events->DidSucceed(); };
    ad.closed = [events] { if (events->DidClose) events->DidClose(); };
}

class LocalAdView final : public AdView, LocalAdHolder {
public:
    explicit LocalAdView(AdServices& services) : LocalAdHolder(services, services.createBanner(AdVendor::AudienceNetwork, {})) {
        // Zero width spans the screen, in place of the default 320.
        ad_->placement.widthDp = 0;
        ad_->placement.heightDp = 50;
        ad_->bannerHidden = true;   // shown by Show, once loaded
        ad_->loaded = [this] { if (AdViewDidLoad) AdViewDidLoad(); };
        ad_->failed = [this](const std::string& error) { if (AdViewDidFailWithError) AdViewDidFailWithError(error); };
    }
    void LoadAd() override { services_.load(ad_); }
    void Show(AdPosition position) override {
        // TOP and CUSTOM both end up at the top; a custom height comes through the offset
        // overload.
        ad_->placement.anchor = position == AdPosition::BOTTOM ? BannerAnchor::Bottom : BannerAnchor::Top;
        shown();
    }
    void Show(double offsetY) override {
        ad_->placement.anchor = BannerAnchor::FromTop;
        // Set before shown(), which passes the placement on to the presenter.
        ad_->placement.offsetYDp = static_cast<float>(offsetY);
        shown();
    }
    void Dispose() override { services_.dispose(ad_); }

private:
    void shown() {
        // Read before setBannerShown() clears the flag. Nothing in this class hides the banner
        // again, so a view logs at most one impression, and a further Show of a loaded banner only
        // moves it.
        const bool first = ad_->bannerHidden;
        services_.setBannerShown(ad_, true);
        if (first && ad_->state == LocalAd::State::Loaded)
            services_.post(ad_, 0.0, [this](LocalAd&) { if (AdViewWillLogImpression) AdViewWillLogImpression(); });
    }
};

// One class serves both full-screen formats. kFormat is what makes the service report completion
// when the ad closes, which it does for rewarded videos alone.
template <typename Base, AdFormat kFormat>
class LocalFullScreen final : public Base, LocalAdHolder {
public:
    explicit LocalFullScreen(AdServices& services) : LocalAdHolder(services, services.createAd(AdVendor::AudienceNetwork, kFormat)) {
        connect(*ad_, &this->events);
    }
    void LoadAd() override { services_.load(ad_); }
    // False while the ad is idle, loading or already on the screen, and then no event follows.
    bool Show() override { return services_.show(ad_); }
    void Dispose() override { services_.dispose(ad_); }
};

class LocalAudienceNetwork final : public Client {
public:
    explicit LocalAudienceNetwork(AdServices& services) : services_(services) {}
    // The size is not passed on: the enum has a single value, and the view sets its 50 dp itself.
    std::unique_ptr<AdView> createAdView(const std::string&, AdSize) override { return std::make_unique<LocalAdView>(services_); }
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string&) override {
        return std::make_unique<LocalFullScreen<InterstitialAd, AdFormat::Interstitial>>(services_);
    }
    std::unique_ptr<RewardedVideoAd> createRewardedVideo(const std::string&) override {
        return std::make_unique<LocalFullScreen<RewardedVideoAd, AdFormat::RewardedVideo>>(services_);
    }

private:
    AdServices& services_;
};

}  // namespace

std::unique_ptr<audience::Client> makeLocalAudienceNetwork(AdServices& services) {
    return std::make_unique<LocalAudienceNetwork>(services);
}

}  // namespace bayline::adclients
