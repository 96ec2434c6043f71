#pragma once

#include <stdexcept>

namespace Engine {

// Raised by the ad SDK's readiness queries for a unit it does not know, as the phone SDK's binding
// does; the game's ad wrapper catches it.
class AdSdkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Engine
