// The web page of a store link, for the desktop's and the web's URL openers.
#include "platform/io/DesktopUrlOpener.h"

namespace Engine {
namespace {

constexpr std::string_view kMarketDetails = "market://details";
constexpr std::string_view kStoreWebDetails = "https://play.google.com/store/apps/details";

}  // namespace

std::string DesktopUrlOpener::WebAddressFor(const std::string& url) {
    if (url.starts_with(kMarketDetails)) return std::string(kStoreWebDetails) + url.substr(kMarketDetails.size());
    return url;
}

}  // namespace Engine
