#pragma once

#include <string>

namespace Engine {

// The reward a rewarded ad reports when it was watched to the end.
struct AdReward {
    std::string label;
    int amount = 0;
};

}  // namespace Engine
