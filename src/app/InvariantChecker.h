#pragma once

#include "app/SavedProgress.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Headless {

// What must hold however long the game is played, checked after every frame: the wallet within its
// limits, the upgrade levels, the record and the total distance never going down, and the memory in
// use flat once the game has warmed up. The first breach of each kind is logged as an error.
class InvariantChecker {
public:
    struct Settings {
        double memoryEverySeconds = 10;  // of play, between two samples of the resident memory
        double warmUpSeconds = 300;      // of play, before the memory must stay flat
        // Growth over the first sample after warm-up that still counts as flat: allocator slack and
        // caches of the C libraries, not a leak.
        int64_t flatToleranceKiB = 8 * 1024;
        // False: the memory is sampled and reported but not judged.
        bool judgeMemory = true;
    };

    // The address sanitizer's quarantine of freed blocks and its records of allocation stacks grow by
    // design for a long time; in its builds the memory is not judged.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kHeapGrowsByDesign = true;
#else
    static constexpr bool kHeapGrowsByDesign = false;
#endif

    explicit InvariantChecker(Settings settings);
    InvariantChecker() : InvariantChecker(Settings{}) {}

    // After a frame, with the seconds of play so far.
    void Check(double playedSeconds);
    // Checks one state of the progress; the frame check reads the game's.
    void CheckProgress(const SavedProgress& progress);
    // Takes one sample of the resident memory (KiB).
    void SampleMemory(double playedSeconds, int64_t residentKiB);

    int violations() const;
    // False also while not judged.
    bool memoryFlat() const;
    // Sample counts, the breaches by kind with the first of each, and the memory figures.
    nlohmann::json ToJson() const;

    // This process's resident set in KiB, from /proc/self/statm; 0 when it cannot be read.
    static int64_t ResidentKiB();

private:
    enum Kind { Gems, Coins, Levels, Record, TotalDistance, Memory, KindCount };
    struct Breaches {
        int count = 0;
        std::string first;
    };

    void Breach(Kind kind, std::string message);

    Settings settings_;
    int64_t checks_ = 0;
    std::optional<SavedProgress> last_;
    std::array<Breaches, KindCount> breaches_{};
    double nextSampleAt_ = 0;
    int samples_ = 0;
    int64_t firstKiB_ = 0;
    int64_t lastKiB_ = 0;
    int64_t maxKiB_ = 0;
    int64_t warmKiB_ = -1;  // the first sample after warm-up; < 0: none yet
    int64_t maxWarmKiB_ = 0;
    std::vector<int64_t> series_;  // every sample, for a look at the curve
};

}  // namespace Headless
