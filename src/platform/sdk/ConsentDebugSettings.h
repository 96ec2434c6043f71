#pragma once

#include <string>
#include <vector>

namespace Engine {

// Where a test device pretends to be; applies only to the listed test devices.
enum class DebugGeography { Disabled, Eea, NotEea };

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;  // 32 uppercase hexadecimal characters each
};

}  // namespace Engine
