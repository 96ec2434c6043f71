#pragma once

#include <optional>
#include <string_view>

namespace Engine {

// How the local ad network's videos end. All: each runs to the end unless its close button is pressed
// (the desktop default). None: each closes by itself half-way, as a player who skips. Random: one or
// the other by a seeded draw per video. Headless runs choose with VORLANE_ADS_WATCH.
enum class AdWatchPolicy { All, None, Random };

// "all", "none" or "random"; anything else answers nothing.
std::optional<AdWatchPolicy> ParseAdWatchPolicy(std::string_view text);

}  // namespace Engine
