#pragma once
// The ad services of this platform: one local service per vendor interface, each with its
// own fill rate and load delay. A load completes after the delay (real time, so ads load
// while the game is paused) and fills with the service's fill rate; what a shown ad looks
// like is the game's (AdPresenter). Every event is delivered at the start of a frame.
//
// The settings are designer data: a LocalAdService component per vendor in the loaded
// scenes (kept objects included), read at each load, so a console `set` takes effect at the
// next load. A vendor without one fills every load after one second.
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/ad_clients.hpp"
#include "platform/ads/ad_presenter.hpp"
#include "platform/core/component.hpp"
#include "platform/core/service.hpp"

namespace bayline::adclients {

// One vendor's settings.
class LocalAdService final : public Component {
public:
    AdVendor vendor = AdVendor::AdMob;
    float fillRate = 1.0f;    // 0..1: the share of loads that fill
    float loadDelay = 1.0f;   // seconds from a load to its loaded or failed event
};

struct LocalAdSettings {
    float fillRate = 1.0f;
    float loadDelay = 1.0f;
};

class LocalAdServices;

// The shared state of one ad object of a local service.
struct LocalAd {
    enum class State { Idle, Loading, Loaded, Showing, Disposed };
    AdVendor vendor = AdVendor::AdMob;
    AdFormat format = AdFormat::Interstitial;
    bool banner = false;
    int bannerId = 0;
    BannerPlacement placement;
    bool bannerHidden = false;
    State state = State::Idle;
    std::uint64_t loadNumber = 0;   // a completion of an earlier load is ignored

    std::function<void()> loaded;
    std::function<void(const std::string&)> failed;
    std::function<void()> opening;       // a full-screen ad took the screen
    std::function<void()> impression;
    std::function<void()> closed;
    std::function<void()> completed;     // a rewarded video was watched to its end
};

class AdServices final : public Service {
public:
    explicit AdServices(Runtime& runtime);
    ~AdServices() override;

    [[nodiscard]] admob::Client& admob();
    [[nodiscard]] chartboost::Client& chartboost();
    [[nodiscard]] vornads::Client& vornAds();
    [[nodiscard]] audience::Client& audienceNetwork();

    // The game's drawing of ads; held weakly (the presenter's lifetime token), so a
    // presenter that went away is never called. Without one a full-screen ad closes at once.
    void setPresenter(AdPresenter* presenter, const Lifetime* lifetime);
    [[nodiscard]] bool hasPresenter() const { return presenter() != nullptr; }
    [[nodiscard]] AdPresenter* presenter() const;

    // Delivers the events that are due.
    void beginFrame(Runtime& runtime) override;

    // --- used by the vendor clients
    [[nodiscard]] std::shared_ptr<LocalAd> createAd(AdVendor vendor, AdFormat format);
    [[nodiscard]] std::shared_ptr<LocalAd> createBanner(AdVendor vendor, const BannerPlacement& placement);
    // A load already under way goes on; a loaded ad stays loaded.
    void load(const std::shared_ptr<LocalAd>& ad);
    // False unless the ad is loaded.
    bool show(const std::shared_ptr<LocalAd>& ad);
    void setBannerShown(const std::shared_ptr<LocalAd>& ad, bool shown);
    void dispose(const std::shared_ptr<LocalAd>& ad);
    [[nodiscard]] LocalAdSettings settings(AdVendor vendor) const;
    // Loads started so far for one vendor (tests count them).
    [[nodiscard]] int loadsStarted(AdVendor vendor) const { return loadsStarted_[static_cast<std::size_t>(vendor)]; }
    // Runs `event` at the start of the next frame (or later), unless the ad is disposed by then.
    void post(const std::shared_ptr<LocalAd>& ad, double delaySeconds, std::function<void(LocalAd&)> event);

private:
    struct Pending;
    struct Clients;
    void present(const std::shared_ptr<LocalAd>& ad);

    Runtime& runtime_;
    std::unique_ptr<Clients> clients_;
    std::vector<Pending> pending_;
    AdPresenter* presenter_ = nullptr;
    std::weak_ptr<char> presenterToken_;
    std::mt19937 random_{20260101u};
    int nextBannerId_ = 1;
    std::array<int, 4> loadsStarted_{};
};

// Registers LocalAdService and adds the AdServices service; a second call does nothing.
void installAds(Runtime& runtime);

}  // namespace bayline::adclients
