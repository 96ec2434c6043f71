/*
 * Feeds made-up progress states and memory samples to an InvariantChecker and compares its JSON
 * report with the errors it logged. Both tables follow the same path: a fresh checker per case,
 * the states or samples in order, then ToJson. Order matters, since a state is also judged against
 * what came before it and memory against a baseline taken after warm-up. The last test measures
 * the real process instead of made-up numbers.
 */
#include "app/InvariantChecker.h"

#include "platform/io/LogCapture.h"
#include "progression/GemsManager.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using Headless::InvariantChecker;
using Headless::SavedProgress;

namespace {

// Takes the upgrade levels last so that they can default to 1, the lowest level that is no breach;
// the struct itself holds them before the record and the total.
SavedProgress Progress(int gems, int coins, float record, float total, int coinsLevel = 1, int steeringLevel = 1) {
    return {gems, coins, coinsLevel, steeringLevel, record, total};
}

// Gems and coins may fall, as spending does, while the record, the total distance and the upgrade
// levels may not. Values exactly at the caps are allowed. In "negative wallet" coins are below
// zero in two states, yet the case expects two errors in all: one for gems, one for coins.
TEST(InvariantChecker, BreachesOfTheProgressAreFoundAndLoggedOncePerKind) {
    const struct {
        const char* name;
        std::vector<SavedProgress> states;
        std::set<std::string> breached;
    } cases[] = {
        {"earning, spending, at the limits",
         {Progress(0, 0, 0, 0), Progress(5, 300, 120, 0.1f), Progress(0, 0, 120, 0.2f, 2, 3),
          Progress(GemsManager::MAX_GEMS, GemsManager::MAX_COINS, 800, 0.2f, 2, 3)},
         {}},
        {"negative wallet", {Progress(-1, 10, 0, 0), Progress(0, -5, 0, 0), Progress(0, -6, 0, 0)}, {"gems", "coins"}},
        {"over the caps", {Progress(GemsManager::MAX_GEMS + 1, GemsManager::MAX_COINS + 1, 0, 0)}, {"gems", "coins"}},
        {"record down", {Progress(0, 0, 500, 1), Progress(0, 0, 499.99f, 1)}, {"record"}},
        {"total distance down", {Progress(0, 0, 0, 2.5f), Progress(0, 0, 0, 2.4f)}, {"totalDistance"}},
        {"upgrade lost", {Progress(0, 0, 0, 0, 3, 2), Progress(0, 0, 0, 0, 3, 1)}, {"upgradeLevels"}},
        {"upgrade level 0", {Progress(0, 0, 0, 0, 0, 1)}, {"upgradeLevels"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture log;
        InvariantChecker checker;
        for (const SavedProgress& p : c.states) checker.CheckProgress(p);
        const nlohmann::json j = checker.ToJson();
        std::set<std::string> breached;
        // The report is const, so operator[] cannot add a missing key: "breaches" has to be
        // present even when nothing was breached.
        for (const auto& [kind, breach] : j["breaches"].items()) breached.insert(kind);
        EXPECT_EQ(breached, c.breached);
        EXPECT_EQ(j["checks"], c.states.size());
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), static_cast<int>(c.breached.size()));
        EXPECT_EQ(checker.violations() > 0, !c.breached.empty());
    }
}

// The baseline is the first sample at or after 100 seconds, and growth is the highest later sample
// minus that baseline. In the first case this is 10900 - 10000 = 900, although the last sample is
// back at 10200. In the second, 11001 is 1001 over the baseline and breaks the tolerance of 1000.
TEST(InvariantChecker, MemoryIsJudgedFlatAgainstTheFirstSampleAfterWarmUp) {
    InvariantChecker::Settings settings;
    settings.warmUpSeconds = 100;
    settings.flatToleranceKiB = 1000;
    const struct {
        const char* name;
        std::vector<std::pair<double, int64_t>> samples;  // seconds, KiB
        bool judge;
        // Three-valued: true or false once judged, null when judging is off or no baseline exists
        // yet.
        nlohmann::json flat;
        // A value of -1 means that the case does not check the growth.
        int64_t growth;
    } cases[] = {
        {"grows while warming up, then flat",
         {{0, 5000}, {50, 9000}, {100, 10000}, {300, 10900}, {400, 10200}},
         true,
         true,
         900},
        {"grows past the tolerance",
         {{0, 5000}, {100, 10000}, {200, 10500}, {300, 11001}, {400, 12000}},
         true,
         false,
         2000},
        {"grows, not judged", {{0, 5000}, {100, 10000}, {300, 12000}}, false, nullptr, 2000},
        {"still warming up", {{0, 5000}, {99, 9000}}, true, nullptr, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture log;
        settings.judgeMemory = c.judge;
        InvariantChecker checker(settings);
        for (const auto& [seconds, kib] : c.samples) checker.SampleMemory(seconds, kib);
        const nlohmann::json memory = checker.ToJson()["memory"];
        EXPECT_EQ(memory["flat"], c.flat);
        EXPECT_EQ(memory["firstKiB"], c.samples.front().second);
        EXPECT_EQ(memory["lastKiB"], c.samples.back().second);
        if (c.growth >= 0) {
            EXPECT_EQ(memory["growthAfterWarmUpKiB"], c.growth);
        }
        // A null verdict does not equal false in JSON, so unjudged cases expect no error; a failed
        // one expects a single error even if several samples are over.
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), c.flat == false ? 1 : 0);
    }
}

// The resident set, not the address space: memory only reserved does not count, memory touched does.
TEST(InvariantChecker, ResidentMemoryCountsTouchedPagesOnly) {
    constexpr size_t kBytes = 128u << 20;
    const int64_t before = InvariantChecker::ResidentKiB();
    ASSERT_GT(before, 0);
    void* block = ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure with MAP_FAILED, not with a null pointer.
    ASSERT_NE(block, MAP_FAILED);
    const int64_t reserved = InvariantChecker::ResidentKiB();
    // Writing to the pages is what makes the kernel back them with memory.
    std::memset(block, 1, kBytes);
    const int64_t touched = InvariantChecker::ResidentKiB();
    ::munmap(block, kBytes);
    // Both bounds leave slack for whatever else the process does meanwhile: under 16 MiB for the
    // reservation, and at least 120 of the 128 MiB once written.
    EXPECT_LT(reserved - before, 16 * 1024);
    EXPECT_GE(touched - reserved, 120 * 1024);
}

}  // namespace
