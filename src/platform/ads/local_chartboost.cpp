// Chartboost over the local service: an interstitial and a rewarded video cached per
// location, each shown once per cache.
#include <map>

#include "platform/ads/local_ad_services.hpp"
#include "platform/ads/local_clients.hpp"

namespace bayline::adclients {
namespace {

class LocalChartboost final : public chartboost::Client {
public:
    explicit LocalChartboost(AdServices& services) : services_(services) {}

    [[nodiscard]] bool isInitialized() const override { return initialized_; }
    // Any id and signature will do, but until this call cache() ignores its requests and so
    // nothing can become ready.
    void startWithAppId(const std::string&, const std::string&) override { initialized_ = true; }

    void cacheInterstitial(const std::string& location) override { cache(AdFormat::Interstitial, location); }
    [[nodiscard]] bool hasInterstitial(const std::string& location) const override {
        return has(AdFormat::Interstitial, location);
    }
    void showInterstitial(const std::string& location) override { show(AdFormat::Interstitial, location); }
    void cacheRewardedVideo(const std::string& location) override { cache(AdFormat::RewardedVideo, location); }
    [[nodiscard]] bool hasRewardedVideo(const std::string& location) const override {
        return has(AdFormat::RewardedVideo, location);
    }
    void showRewardedVideo(const std::string& location) override { show(AdFormat::RewardedVideo, location); }

    int subscribeDidCompleteRewardedVideo(std::function<void(const std::string&, int)> handler) override {
        // Numbers start at 1 and are not reused, so unsubscribing twice with an old number cannot
        // remove a later subscriber.
        handlers_[++lastSubscription_] = std::move(handler);
        return lastSubscription_;
    }
    void unsubscribeDidCompleteRewardedVideo(int subscription) override { handlers_.erase(subscription); }

private:
    using Key = std::pair<AdFormat, std::string>;

    void cache(AdFormat format, const std::string& location) {
        if (!initialized_) return;
        // The lookup inserts an empty entry for a new key, filled just below; has() and show()
        // rely on no entry staying empty. The ad is then kept for the key and loaded again after
        // each showing.
        auto& ad = cache_[{format, location}];
        if (!ad) {
            ad = services_.createAd(AdVendor::Chartboost, format);
            // Set for both formats, though the service calls it for rewarded videos only. The
            // location is captured by value, as the ad outlives the caller's string.
            ad->completed = [this, location] {
                // Copied: a handler may unsubscribe.
                auto handlers = handlers_;
                // The reward is always reported as 0. A handler removed by an earlier one in this
                // pass is still called, since the copy holds it.
                for (auto& [id, h] : handlers) h(location, 0);
            };
        }
        // Does nothing while the ad is loading, loaded or showing, so caching a location
        // repeatedly starts no extra loads.
        services_.load(ad);
    }
    [[nodiscard]] bool has(AdFormat format, const std::string& location) const {
        auto it = cache_.find({format, location});
        return it != cache_.end() && it->second->state == LocalAd::State::Loaded;
    }
    void show(AdFormat format, const std::string& location) {
        // Uses find, not the index operator, which would leave an empty entry for a location never
        // cached.
        if (auto it = cache_.find({format, location}); it != cache_.end()) services_.show(it->second);
    }

    AdServices& services_;
    bool initialized_ = false;
    // Owns the ads: the services' queue holds them only weakly, so an ad dropped here would lose
    // its waiting events.
    std::map<Key, std::shared_ptr<LocalAd>> cache_;
    std::map<int, std::function<void(const std::string&, int)>> handlers_;
    int lastSubscription_ = 0;
};

}  // namespace

std::unique_ptr<chartboost::Client> makeLocalChartboost(AdServices& services) {
    return std::make_unique<LocalChartboost>(services);
}

}  // namespace bayline::adclients
