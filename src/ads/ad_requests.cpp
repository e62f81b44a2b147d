#include "ads/ad_requests.hpp"

#include "platform/core/log.hpp"

namespace bayline::ads {

Ref<AdRequests> AdRequests::Instance;

void showBanner() {
    if (AdRequests* ads = AdRequests::Instance.get()) ads->ShowBanner();
}

void hideBanner() {
    if (AdRequests* ads = AdRequests::Instance.get()) ads->HideBanner();
}

void showSequence(int sequenceId) {
    if (AdRequests* ads = AdRequests::Instance.get()) ads->ShowSequence(sequenceId);
    else log::info("ads", "ad sequence {} skipped: no ad manager", sequenceId);
}

}  // namespace bayline::ads
