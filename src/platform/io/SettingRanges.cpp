#include "platform/io/SettingRanges.h"

#include <algorithm>
#include <limits>

namespace Engine {
namespace {

constexpr SettingRange kRanges[] = {
    {"adLoadDelaySeconds", 0, 60},
    {"adFillRate", 0, 1},
    {"adVideoSeconds", 0, 120},
    // The region test blocks the main thread at start-up for up to this long.
    {"geolocationTimeoutMs", 1, 10000},
    // A key of the protected store: any 32-bit integer.
    {"secureStorePassword", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
};

}  // namespace

std::span<const SettingRange> SettingRanges::All() { return kRanges; }

const SettingRange* SettingRanges::Find(std::string_view key) {
    const auto it = std::find_if(std::begin(kRanges), std::end(kRanges),
                                 [key](const SettingRange& range) { return range.key == key; });
    return it == std::end(kRanges) ? nullptr : &*it;
}

}  // namespace Engine
