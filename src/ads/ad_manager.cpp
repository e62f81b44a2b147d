/*
 * Serves ad requests by stepping through numbered rotations of sources. ShowSequence() picks the
 * rotation, asks the full-screen gate, advances by one and hands the source to showAdNetwork(); a
 * false result sends the request on to the rotation's fallback. tryShow() does the actual showing
 * and starts Chartboost and VornAds on first use, while AdMob ads are requested up front by
 * initialize(). One gate serves all rotations, so an ad shown by one counts toward the cap in the
 * others too.
 */
#include "ads/ad_manager.hpp"

#include "ads/single_instance.hpp"
#include "platform/ads/local_ad_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/device/device.hpp"

namespace bayline::ads {

using namespace adclients;

Ref<AdManager> AdManager::_instance;

AdManager* AdManager::Instance() { return initializedInstance(_instance); }

AdServices* AdManager::services() const { return runtime().service<AdServices>(); }

void AdManager::awake() {
    // A manager that does not win the claim leaves awake() here, with no AdMob wrapper and no ad
    // requested.
    if (!claimSingleInstance(_instance, *this)) return;
    // The wrapper has to exist before initialize(), whose one-time requests go through it. Without
    // ad services adMob stays null, and the methods that use it test for that.
    if (AdServices* s = services()) adMob = std::make_unique<AdMob>(s->admob(), runtime().prefs());
    initialize();
}

void AdManager::start() {
    // Set only here, so ShowAdsForTimeCheck() works with an empty date until start() has run.
    releaseDate = releaseDateOf(Year, Month, Day);
    _instance.reset(this);
    // Only logs when awake() has already initialised this manager.
    initialize();
    runtime().keepAcrossLoads(gameObject());
}

void AdManager::onEnable() {
    // Zero means no subscription, so a second enable does not register a second handler. The
    // handler captures this, which is why onDisable() has to take it back.
    if (AdServices* s = services(); s && !chartboostSubscription_)
        chartboostSubscription_ = s->chartboost().subscribeDidCompleteRewardedVideo(
            [this](const std::string& location, int reward) { didCompleteRewardedVideo(location, reward); });
}

void AdManager::onDisable() {
    if (AdServices* s = services(); s && chartboostSubscription_) s->chartboost().unsubscribeDidCompleteRewardedVideo(chartboostSubscription_);
    chartboostSubscription_ = 0;
}

void AdManager::onDestroy() { adMob.reset(); }

void AdManager::initialize() {
    log::info("ads", "initialize called...");
    if (initialized) return;
    // The working copies are filled before the requests below, which read them. The Chartboost and
    // VornAds values wait until tryShow() first needs them.
    admobBannerID = aSAdmobBannerID;
    admobInterstitialID = aSAdmobInterstitialID;
    chartboostID = aSChartboostID;
    chartboostSignature = aSChartboostSignature;
    vornAdsID = aSVornAdsID;
    if (admobBanner) requestBanner();
    requestInterstitial();
    initialized = true;
}

void AdManager::requestBanner() {
    if (initAdmobBanner) return;
    initAdmobBanner = true;
    if (!adMob) return;
    using admob::AdSize;
    // Stays empty for a value outside the enumeration, and then no banner is requested.
    std::optional<AdSize> size;
    switch (admobBannerSize) {
        case BannerSize::Banner: size = AdSize::Banner; break;
        case BannerSize::MediumRectangle: size = AdSize::MediumRectangle; break;
        case BannerSize::IABBanner: size = AdSize::IABBanner; break;
        case BannerSize::Leaderboard: size = AdSize::Leaderboard; break;
        case BannerSize::SmartBanner: size = AdSize::SmartBanner; break;
    }
    if (size) adMob->RequestBanner(admobBannerID, *size, admobBannerPosition);
}

// Asks once per manager; later loads come from AdMob's own close and failure handlers.
void AdManager::requestInterstitial() {
    if (initAdmobInterstitial) return;
    if (adMob) adMob->RequestInterstitial(admobInterstitialID);
    initAdmobInterstitial = true;
}

// Runs before each Chartboost attempt, and isInitialized() turns the repeats into no-ops. The
// first run also asks for both kinds of ad, so that a later attempt can find one cached.
void AdManager::initChartboost() {
    AdServices* s = services();
    if (!s || s->chartboost().isInitialized()) return;
    s->chartboost().startWithAppId(chartboostID, chartboostSignature);
    s->chartboost().cacheInterstitial(chartboost::kDefaultLocation);
    s->chartboost().cacheRewardedVideo(chartboost::kDefaultLocation);
    log::info("ads", "Chartboost initialized.");
}

void AdManager::initVornAds() {
    AdServices* s = services();
    if (!s || !s->vornAds().isSupported() || s->vornAds().isInitialized()) return;
    s->vornAds().Initialize(vornAdsID, false);
}

void AdManager::ShowSequence(int sequenceId) {
    if (sequenceId < 0 || sequenceId >= static_cast<int>(adSequences.size())) return;
    // Recorded before the checks below, so even an empty or held-back rotation becomes the one
    // ShowDefaultFailover() reads.
    currentSeqNum = sequenceId;
    AdSequence& sequence = adSequences[static_cast<std::size_t>(sequenceId)];
    if (sequence.adSequence.empty()) return;   // nothing to walk, nothing shown
    // Returns before the gate is asked, so a skipped first turn does not count as a refusal toward
    // the cap.
    if (sequence.skipFirst && sequence.IsFirst()) return;
    // A refusal leaves the rotation where it is: the source due now is still due at the next
    // request.
    if (!gate_.allows(fullScreenCap, runtime().time().unscaledTime)) {
        log::info("ads", "ad sequence {} held back by the full-screen cap", sequenceId);
        return;
    }
    // The optional holds a value, since an empty rotation returned above. The step is taken before
    // the attempt, so a source with nothing ready still uses up its turn: with ADMOBINTERSTITIAL
    // then CHARTBOOST and count 0, this request takes the first and the next allowed one takes
    // CHARTBOOST, whether or not an ad appeared.
    const AdNetwork source = *sequence.advance();
    log::info("ads", "{}", sequence.Count());
    log::info("ads", "{}", nameOf(source));
    if (!showAdNetwork(source)) ShowFailover(source, sequence.failOver);
}

// Makes a single fallback attempt and drops its result, so the request ends without an ad if the
// fallback has nothing either. A fallback equal to the failed source is not tried again.
void AdManager::ShowFailover(AdNetwork current, AdNetwork failOver) {
    if (current != failOver) showAdNetwork(failOver);
}

void AdManager::ShowDefaultFailover(AdNetwork current) {
    // currentSeqNum is public and starts at 0, so it can lie outside the list, for instance when
    // there are no rotations.
    if (currentSeqNum < 0 || currentSeqNum >= static_cast<int>(adSequences.size())) return;
    ShowFailover(current, adSequences[static_cast<std::size_t>(currentSeqNum)].failOver);
}

bool AdManager::showAdNetwork(AdNetwork network) {
    const Outcome outcome = tryShow(network);
    // Only a real ad restarts the cap. EMPTY returns true, which prevents a fallback, yet leaves
    // the gate as it was.
    if (outcome == Outcome::Shown) gate_.shown(runtime().time().unscaledTime);
    return outcome != Outcome::NotReady;
}

AdManager::Outcome AdManager::tryShow(AdNetwork network) {
    AdServices* s = services();
    switch (network) {
        case AdNetwork::ADMOBINTERSTITIAL:
            return adMob && adMob->ShowInterstitial() ? Outcome::Shown : Outcome::NotReady;
        case AdNetwork::CHARTBOOST:
        case AdNetwork::CHARTBOOSTREWARDEDVIDEO: {
            if (!s) return Outcome::NotReady;
            initChartboost();
            chartboost::Client& cb = s->chartboost();
            const bool rewarded = network == AdNetwork::CHARTBOOSTREWARDEDVIDEO;
            const std::string location = chartboost::kDefaultLocation;
            if (rewarded ? cb.hasRewardedVideo(location) : cb.hasInterstitial(location)) {
                if (rewarded) cb.showRewardedVideo(location);
                else cb.showInterstitial(location);
                log::info("ads", "Chartboost show interstitial called.");
                return Outcome::Shown;
            }
            // Asks for the missing ad so that a later request may find it; the current one goes on
            // to the fallback.
            if (rewarded) cb.cacheRewardedVideo(location);
            else cb.cacheInterstitial(location);
            log::info("ads", "Chartboost interstitial not cached.");
            return Outcome::NotReady;
        }
        case AdNetwork::VORNADS:
            if (!s) return Outcome::NotReady;
            initVornAds();
            if (!s->vornAds().isSupported() || !s->vornAds().IsReady()) return Outcome::NotReady;
            s->vornAds().Show();
            return Outcome::Shown;
        case AdNetwork::VORNADSREWARDEDVIDEO:
            if (!s) return Outcome::NotReady;
            initVornAds();
            if (!s->vornAds().IsReady(vornads::kRewardedVideoPlacement)) return Outcome::NotReady;
            // The outcome is Shown as soon as Show() is called, before the result is known. The
            // callback holds a Ref, not a bare pointer, and drops the result when the Ref no
            // longer gives a manager.
            s->vornAds().Show(vornads::kRewardedVideoPlacement,
                              [self = Ref<AdManager>(this)](vornads::ShowResult r) {
                                  if (AdManager* m = self.get()) m->AdCallbackhandler(r);
                              });
            return Outcome::Shown;
        case AdNetwork::EMPTY:
            break;
    }
    return Outcome::Nothing;
}

void AdManager::ShowBanner() {
    if (!adMob || !adMob->bannerView) return;
    requestBanner();
    adMob->bannerView->Show();
}

void AdManager::HideBanner() {
    if (adMob && adMob->bannerView) adMob->bannerView->Hide();
}

// Asks VornAds first and Chartboost second, without starting either client or requesting an ad.
bool AdManager::IsRewardedReady() {
    AdServices* s = services();
    if (!s) return false;
    if (s->vornAds().IsReady(vornads::kRewardedVideoPlacement)) return true;
    return s->chartboost().hasRewardedVideo(chartboost::kDefaultLocation);
}

bool AdManager::ShowAdsForTimeCheck() const { return releasedBy(releaseDate, runtime()); }

void AdManager::AdCallbackhandler(vornads::ShowResult result) {
    switch (result) {
        case vornads::ShowResult::Finished: log::info("ads", "Ad Finished. Rewarding player..."); break;
        case vornads::ShowResult::Skipped: log::info("ads", "Ad skipped. Son, I am dissapointed in you"); break;
        case vornads::ShowResult::Failed: log::info("ads", "I swear this has never happened to me before"); break;
    }
}

void AdManager::didCompleteRewardedVideo(const std::string&, int) {}

}  // namespace bayline::ads
