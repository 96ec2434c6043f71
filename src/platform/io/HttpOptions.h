#pragma once

#include <cstddef>

namespace Engine {

// Every request has time-outs and a size limit, so a bad network or server cannot stall or flood us.
struct HttpOptions {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 10000;
    size_t maxBytes = 2 * 1024 * 1024;
};

}  // namespace Engine
