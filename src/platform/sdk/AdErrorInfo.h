#pragma once

#include <string>

namespace Engine {

// Why an ad failed to load or to show.
struct AdErrorInfo {
    enum Code : int { NoFill = 204, NotInitialized = -5201, InvalidAdUnit = -5202, NotReady = -24, AlreadyShowing = -23, Injected = -1 };

    int code = 0;
    std::string message;
};

}  // namespace Engine
