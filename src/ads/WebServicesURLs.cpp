/*
 * Joins the configured host and a fixed path, dropping the host's trailing slashes so that one
 * slash separates them.
 */
#include "ads/WebServicesURLs.h"

#include "platform/io/Settings.h"

std::string WebServicesURLs::CROSS_ADS_URL() {
    std::string host = Engine::Settings::GetString("crossPromotionHost");
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + "/promotions/cross.php";
}
