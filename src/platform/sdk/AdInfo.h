#pragma once

#include <string>

namespace Engine {

// What the ad SDK tells about the ad behind an event.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName;
};

}  // namespace Engine
