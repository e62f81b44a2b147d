#pragma once
// The four vendor clients over the local services (private to this folder).
#include <memory>

#include "platform/ads/ad_clients.hpp"
#include "platform/ads/local_ad_services.hpp"

namespace bayline::adclients {

class AdServices;

// A vendor's ad object over one local ad, which it disposes when it goes.
class LocalAdHolder {
public:
    LocalAdHolder(AdServices& services, std::shared_ptr<LocalAd> ad) : services_(services), ad_(std::move(ad)) {}
    ~LocalAdHolder() { services_.dispose(ad_); }
    LocalAdHolder(const LocalAdHolder&) = delete;
    LocalAdHolder& operator=(const LocalAdHolder&) = delete;

protected:
    AdServices& services_;
    std::shared_ptr<LocalAd> ad_;
};

std::unique_ptr<admob::Client> makeLocalAdMob(AdServices& services);
std::unique_ptr<chartboost::Client> makeLocalChartboost(AdServices& services);
std::unique_ptr<vornads::Client> makeLocalVornAds(AdServices& services);
std::unique_ptr<audience::Client> makeLocalAudienceNetwork(AdServices& services);

}  // namespace bayline::adclients
