/*
 * Matches the whole text exactly, so "All", " all" and an empty string give nullopt.
 */
#include "platform/sdk/AdWatchPolicy.h"

namespace Engine {

std::optional<AdWatchPolicy> ParseAdWatchPolicy(std::string_view text) {
    if (text == "all") return AdWatchPolicy::All;
    if (text == "none") return AdWatchPolicy::None;
    if (text == "random") return AdWatchPolicy::Random;
    return std::nullopt;
}

}  // namespace Engine
