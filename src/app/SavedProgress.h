#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Headless {

// What a player must never lose: the wallet, the bought upgrades, the record and the distance over
// all runs, as the game's managers hold them.
struct SavedProgress {
    int gems = 0;
    int coins = 0;
    int coinsLevel = 1;
    int steeringLevel = 1;
    float record = 0;
    float totalDistance = 0;  // km

    // The running game's values; the stored ones where a manager is missing.
    static SavedProgress OfGame();

    // "frame 12 gems 5 coins 300 coinsLevel 2 steeringLevel 1 record 812.5 total 3.25\n" into `out`
    // (at least kLineCapacity bytes); answers the length. Floats are written so they read back bit
    // for bit. Allocates nothing.
    static constexpr size_t kLineCapacity = 256;
    size_t FormatLine(int64_t frame, char* out) const;
    // The frame and values of one line as written above (without its newline); null when malformed.
    static std::optional<struct ProgressLine> ParseLine(std::string_view line);

    bool operator==(const SavedProgress&) const = default;
};

struct ProgressLine {
    int64_t frame = 0;
    SavedProgress progress;
};

}  // namespace Headless
