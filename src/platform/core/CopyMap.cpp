/*
 * Sorts the handle pairs once, then answers lookups by binary search, so Redirect relies on Seal
 * having put them in the order Before defines.
 */
#include "platform/core/CopyMap.h"

#include <algorithm>

namespace Engine {
namespace {

bool Before(Handle a, Handle b) {
    if (a.registry != b.registry) return a.registry < b.registry;
    return a.index != b.index ? a.index < b.index : a.generation < b.generation;
}

}  // namespace

void CopyMap::Seal() {
    std::sort(pairs_.begin(), pairs_.end(), [](const auto& a, const auto& b) { return Before(a.first, b.first); });
}

Handle CopyMap::Redirect(Handle original) const {
    const auto it = std::lower_bound(pairs_.begin(), pairs_.end(), original,
                                     [](const auto& pair, Handle h) { return Before(pair.first, h); });
    // The search stops at the first pair not before `original`, which may hold another handle,
    // hence the equality check.
    return it != pairs_.end() && it->first == original ? it->second : original;
}

}  // namespace Engine
