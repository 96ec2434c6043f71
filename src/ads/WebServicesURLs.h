#pragma once

#include <string>

// Addresses of the web services the game asks.
class WebServicesURLs {
public:
    // The cross-promotion service: the build setting "crossPromotionHost" with the service's path.
    static std::string CROSS_ADS_URL();
};
