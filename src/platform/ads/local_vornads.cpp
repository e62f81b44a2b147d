// The engine vendor's service over the local service: once initialised it keeps the
// default placement (an interstitial) and "rewardedVideo" loaded by itself, loading again
// after a failure or a show.
#include <map>

#include "platform/ads/local_ad_services.hpp"
#include "platform/ads/local_clients.hpp"

namespace bayline::adclients {
namespace {

using vornads::ShowResult;

// Each placement owns one LocalAd and re-arms itself through that ad's failed and closed handlers,
// so callers use just Initialize, IsReady and Show.
class LocalVornAds final : public vornads::Client {
public:
    explicit LocalVornAds(AdServices& services) : services_(services) {}

    [[nodiscard]] bool isSupported() const override { return true; }
    [[nodiscard]] bool isInitialized() const override { return initialized_; }
    void Initialize(const std::string&, bool) override {
        // A second call must stop here, because place() would swap in new ads and drop the
        // handlers and loads of the old ones.
        if (initialized_) return;
        initialized_ = true;
        place("", AdFormat::Interstitial);
        place(vornads::kRewardedVideoPlacement, AdFormat::RewardedVideo);
    }
    [[nodiscard]] bool IsReady(const std::string& placement) const override {
        auto it = placements_.find(placement);
        return it != placements_.end() && it->second.ad->state == LocalAd::State::Loaded;
    }
    void Show(const std::string& placement, std::function<void(ShowResult)> resultCallback) override {
        auto it = placements_.find(placement);
        // An unknown placement and a refused show both answer Failed at once, leaving a callback
        // stored by an earlier show untouched.
        if (it == placements_.end() || !services_.show(it->second.ad)) {
            if (resultCallback) resultCallback(ShowResult::Failed);
            return;
        }
        it->second.result = std::move(resultCallback);
    }

private:
    struct Placement {
        std::shared_ptr<LocalAd> ad;
        std::function<void(ShowResult)> result;
    };

    void place(const std::string& name, AdFormat format) {
        Placement& p = placements_[name];
        p.ad = services_.createAd(AdVendor::VornAds, format);
        // The handlers are stored inside the ad, so they hold it weakly; a shared pointer there
        // would make the ad keep itself alive.
        std::weak_ptr<LocalAd> weak = p.ad;
        auto reload = [this, weak] {
            if (auto ad = weak.lock()) services_.post(ad, services_.settings(AdVendor::VornAds).loadDelay,
                                                      [this, weak](LocalAd&) {
                                                          if (auto a = weak.lock()) services_.load(a);
                                                      });
        };
        p.ad->failed = [reload](const std::string&) { reload(); };
        p.ad->closed = [this, name, reload] {
            // The callback is taken out and its slot cleared before the call, so one stored by a
            // Show made inside it is not wiped afterwards.
            auto result = std::move(placements_[name].result);
            placements_[name].result = {};
            if (result) result(ShowResult::Finished);
            reload();
        };
        // Loading starts after both handlers are set, so a failure reported during this call still
        // finds one.
        services_.load(p.ad);
    }

    AdServices& services_;
    bool initialized_ = false;
    std::map<std::string, Placement> placements_;
};

}  // namespace

std::unique_ptr<vornads::Client> makeLocalVornAds(AdServices& services) { return std::make_unique<LocalVornAds>(services); }

}  // namespace bayline::adclients
