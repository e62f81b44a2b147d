#pragma once
// The client interfaces of the four ad services, as the game calls them. A phone build puts
// the vendors' libraries behind them; this platform has local services (local_ad_services.hpp).
//
// Every event (a callback below) arrives on the main thread, in the frame phase of the
// services (the start of a frame), never from inside the call that caused it. An ad object
// that was destroyed or disposed receives nothing more, so a late event of an old ad can
// never reach the ad created after it.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace bayline::adclients {

// ---------------------------------------------------------------- AdMob
namespace admob {

enum class AdSize { Banner, MediumRectangle, IABBanner, Leaderboard, SmartBanner };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdRequest {
    std::map<std::string, std::string> extras;   // network extras ("npa")
};

// What a failed load hands its handler. Its text form is the type's name, as the library's
// event objects print.
struct AdFailedToLoadEventArgs {
    std::string Message;
    [[nodiscard]] static const char* toString() { return "AdFailedToLoadEventArgs"; }
};

struct AdEvents {
    std::function<void()> OnAdLoaded;
    std::function<void(const AdFailedToLoadEventArgs&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    std::function<void()> OnAdLeavingApplication;
};

// Loads out of sight; after Show it is on the screen whenever it has loaded, until Hide.
class BannerView {
public:
    virtual ~BannerView() = default;
    AdEvents events;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    AdEvents events;
    virtual void LoadAd(const AdRequest& request) = 0;
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;   // takes over the screen; nothing when not loaded
    virtual void Destroy() = 0;
};

class Client {
public:
    virtual ~Client() = default;
    virtual std::unique_ptr<BannerView> createBannerView(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
};

}  // namespace admob

// ---------------------------------------------------------------- Chartboost
namespace chartboost {

inline constexpr const char* kDefaultLocation = "Default";

class Client {
public:
    virtual ~Client() = default;
    [[nodiscard]] virtual bool isInitialized() const = 0;
    virtual void startWithAppId(const std::string& appId, const std::string& appSignature) = 0;
    virtual void cacheInterstitial(const std::string& location) = 0;
    [[nodiscard]] virtual bool hasInterstitial(const std::string& location) const = 0;
    virtual void showInterstitial(const std::string& location) = 0;
    virtual void cacheRewardedVideo(const std::string& location) = 0;
    [[nodiscard]] virtual bool hasRewardedVideo(const std::string& location) const = 0;
    virtual void showRewardedVideo(const std::string& location) = 0;
    // Subscribers to the rewarded-video-completed event (location, reward); the returned
    // number unsubscribes.
    virtual int subscribeDidCompleteRewardedVideo(std::function<void(const std::string&, int)> handler) = 0;
    virtual void unsubscribeDidCompleteRewardedVideo(int subscription) = 0;
};

}  // namespace chartboost

// ---------------------------------------------------------------- the engine vendor's service
namespace vornads {

inline constexpr const char* kRewardedVideoPlacement = "rewardedVideo";
enum class ShowResult { Finished, Skipped, Failed };

// Once initialised it keeps its placements loaded by itself; an empty placement is the
// default one.
class Client {
public:
    virtual ~Client() = default;
    [[nodiscard]] virtual bool isSupported() const = 0;
    [[nodiscard]] virtual bool isInitialized() const = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    [[nodiscard]] virtual bool IsReady(const std::string& placement = {}) const = 0;
    virtual void Show(const std::string& placement = {}, std::function<void(ShowResult)> resultCallback = {}) = 0;
};

}  // namespace vornads

// ---------------------------------------------------------------- the audience network
namespace audience {

enum class AdSize { BANNER_HEIGHT_50 };
enum class AdPosition { CUSTOM = 0, TOP = 1, BOTTOM = 2 };

class AdView {
public:
    virtual ~AdView() = default;
    std::function<void()> AdViewDidLoad;
    std::function<void(const std::string&)> AdViewDidFailWithError;
    std::function<void()> AdViewWillLogImpression;
    std::function<void()> AdViewDidClick;
    virtual void LoadAd() = 0;
    virtual void Show(AdPosition position) = 0;
    virtual void Show(double offsetY) = 0;   // from the top, in density-independent pixels
    virtual void Dispose() = 0;
};

struct FullScreenEvents {
    std::function<void()> DidLoad;
    std::function<void(const std::string&)> DidFailWithError;
    std::function<void()> WillLogImpression;
    std::function<void()> DidClick;
    std::function<void()> DidClose;
    std::function<void()> ActivityDestroyed;
    // Rewarded videos only.
    std::function<void()> DidSucceed;   // server validation succeeded
    std::function<void()> DidFail;      // server validation failed
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    FullScreenEvents events;
    virtual void LoadAd() = 0;
    virtual bool Show() = 0;   // false when nothing is loaded
    virtual void Dispose() = 0;
};

class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    FullScreenEvents events;
    virtual void LoadAd() = 0;
    virtual bool Show() = 0;
    virtual void Dispose() = 0;
};

class Client {
public:
    virtual ~Client() = default;
    virtual std::unique_ptr<AdView> createAdView(const std::string& placementId, AdSize size) = 0;
    virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& placementId) = 0;
    virtual std::unique_ptr<RewardedVideoAd> createRewardedVideo(const std::string& placementId) = 0;
};

}  // namespace audience

}  // namespace bayline::adclients
