/*
 * Looks the ad manager up afresh on each call and keeps no pointer to it; without one, only a
 * sequence request leaves a log line.
 */
#include "ads/ad_requests.hpp"

#include "ads/ad_manager.hpp"
#include "platform/core/log.hpp"

namespace bayline::ads {

void showBanner() {
    if (AdManager* ads = AdManager::Instance()) ads->ShowBanner();
}

void hideBanner() {
    if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
}

void showSequence(int sequenceId) {
    if (AdManager* ads = AdManager::Instance()) ads->ShowSequence(sequenceId);
    else log::info("ads", "ad sequence {} skipped: no ad manager", sequenceId);
}

}  // namespace bayline::ads
