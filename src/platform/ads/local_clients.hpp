#pragma once
// The four vendor clients over the local services (private to this folder).
#include <memory>

#include "platform/ads/ad_clients.hpp"

namespace bayline::adclients {

class AdServices;

std::unique_ptr<admob::Client> makeLocalAdMob(AdServices& services);
std::unique_ptr<chartboost::Client> makeLocalChartboost(AdServices& services);
std::unique_ptr<vornads::Client> makeLocalVornAds(AdServices& services);
std::unique_ptr<audience::Client> makeLocalAudienceNetwork(AdServices& services);

}  // namespace bayline::adclients
