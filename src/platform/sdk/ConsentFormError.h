#pragma once

#include <string>

namespace Engine {

// Why a consent SDK operation failed.
struct ConsentFormError {
    int errorCode = 0;
    std::string message;
};

}  // namespace Engine
