/*
 * Holds the saved progress and the process's memory against fixed limits and earlier values, and
 * counts the breaches. Check is the call for each frame: it passes the game's progress to
 * CheckProgress and, when a sample is due, the resident size to SampleMemory. Both report to
 * Breach, whose tallies feed violations, memoryFlat and ToJson. The baselines are the previous
 * progress and the first sample after warm-up, so calls must come in the order of play.
 */
#include "app/InvariantChecker.h"

#include "platform/io/Log.h"
#include "progression/GemsManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <utility>

namespace Headless {
namespace {

// Indexed by Kind and used as the JSON keys, so order and number must follow the enum.
constexpr const char* kKindNames[] = {"gems", "coins", "upgradeLevels", "record", "totalDistance", "memory"};

}  // namespace

InvariantChecker::InvariantChecker(Settings settings) : settings_(settings) {}

void InvariantChecker::Check(double playedSeconds) {
    CheckProgress(SavedProgress::OfGame());
    // The first call samples at once. The next time counts from the sample itself: one taken at
    // 10.02 s with 10 s between them is followed at 20.02 s.
    if (playedSeconds >= nextSampleAt_) {
        SampleMemory(playedSeconds, ResidentKiB());
        nextSampleAt_ = playedSeconds + settings_.memoryEverySeconds;
    }
}

void InvariantChecker::CheckProgress(const SavedProgress& p) {
    ++checks_;
    if (p.gems < 0 || p.gems > GemsManager::MAX_GEMS)
        Breach(Gems, fmt::format("{} gems, outside 0..{}", p.gems, GemsManager::MAX_GEMS));
    if (p.coins < 0 || p.coins > GemsManager::MAX_COINS)
        Breach(Coins, fmt::format("{} coins, outside 0..{}", p.coins, GemsManager::MAX_COINS));
    if (p.coinsLevel < 1 || p.steeringLevel < 1)
        Breach(Levels, fmt::format("upgrade levels {} and {}, below 1", p.coinsLevel, p.steeringLevel));
    // The first state has nothing before it, so it is held only against the fixed limits.
    if (last_) {
        if (p.coinsLevel < last_->coinsLevel || p.steeringLevel < last_->steeringLevel)
            Breach(Levels, fmt::format("upgrade levels went down from {}/{} to {}/{}", last_->coinsLevel,
                                       last_->steeringLevel, p.coinsLevel, p.steeringLevel));
        if (p.record < last_->record)
            Breach(Record, fmt::format("the record went down from {} to {}", last_->record, p.record));
        if (p.totalDistance < last_->totalDistance)
            Breach(TotalDistance,
                   fmt::format("the total distance went down from {} to {}", last_->totalDistance, p.totalDistance));
    }
    // Moves on even after a breach, so a single drop counts once: a record of 500, 300, 300 is one
    // breach. A value outside its limits counts again in every check.
    last_ = p;
}

void InvariantChecker::SampleMemory(double playedSeconds, int64_t residentKiB) {
    // 0 means the size could not be read; as a sample it would spoil the baseline.
    if (residentKiB <= 0) return;
    if (samples_ == 0) firstKiB_ = residentKiB;
    ++samples_;
    series_.push_back(residentKiB);
    lastKiB_ = residentKiB;
    maxKiB_ = std::max(maxKiB_, residentKiB);
    if (playedSeconds < settings_.warmUpSeconds) return;
    // The first sample after warm-up becomes the baseline and so cannot breach. From 100000 KiB,
    // with the default tolerance of 8192, a later 108192 still passes and 108193 does not.
    if (warmKiB_ < 0) warmKiB_ = residentKiB;
    maxWarmKiB_ = std::max(maxWarmKiB_, residentKiB);
    if (settings_.judgeMemory && residentKiB > warmKiB_ + settings_.flatToleranceKiB)
        Breach(Memory, fmt::format("resident memory grew from {} KiB after warm-up to {} KiB at {:.0f} s of play",
                                   warmKiB_, residentKiB, playedSeconds));
}

void InvariantChecker::Breach(Kind kind, std::string message) {
    Breaches& b = breaches_[kind];
    // Only the first breach of a kind finds the count at 0 and is logged and kept; later ones are
    // just counted, so a lasting breach does not flood the log.
    if (b.count++ > 0) return;
    Engine::Log::Error("Invariant broken: {}", message);
    b.first = std::move(message);
}

int InvariantChecker::violations() const {
    int n = 0;
    for (const Breaches& b : breaches_) n += b.count;
    return n;
}

// Before a sample after warm-up exists there is nothing to compare, so the answer is false then
// too.
bool InvariantChecker::memoryFlat() const {
    return settings_.judgeMemory && warmKiB_ >= 0 && breaches_[Memory].count == 0;
}

nlohmann::json InvariantChecker::ToJson() const {
    nlohmann::json breaches = nlohmann::json::object();
    for (int k = 0; k < KindCount; ++k)
        if (breaches_[k].count > 0)
            breaches[kKindNames[k]] = {{"count", breaches_[k].count}, {"first", breaches_[k].first}};
    nlohmann::json memory = {{"samples", samples_},
                             {"firstKiB", firstKiB_},
                             {"lastKiB", lastKiB_},
                             {"maxKiB", maxKiB_},
                             {"warmUpSeconds", settings_.warmUpSeconds},
                             {"everySeconds", settings_.memoryEverySeconds},
                             {"residentKiB", series_},
                             {"judged", settings_.judgeMemory},
                             {"flat", nullptr}};  // not judged before the warm-up ends
    // Growth is the highest sample since warm-up less the first, so it is never negative and does
    // not shrink when memory is given back.
    if (warmKiB_ >= 0) {
        memory["afterWarmUpKiB"] = warmKiB_;
        memory["maxAfterWarmUpKiB"] = maxWarmKiB_;
        memory["growthAfterWarmUpKiB"] = maxWarmKiB_ - warmKiB_;
        if (settings_.judgeMemory) memory["flat"] = memoryFlat();
    }
    return {{"checks", checks_}, {"violations", violations()}, {"breaches", breaches}, {"memory", memory}};
}

int64_t InvariantChecker::ResidentKiB() {
    // Read by hand into a buffer: the sample must not disturb the heap it measures.
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[128];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return 0;
    const char* end = text + n;
    const char* p = text;
    int64_t pages = 0;
    while (p < end && *p != ' ') ++p;  // total size; the resident set comes second
    if (p < end) ++p;
    if (std::from_chars(p, end, pages).ec != std::errc()) return 0;
    // Pages become KiB: with pages of 4096 bytes, 3500 pages are 3500 * 4 = 14000 KiB.
    return pages * (::sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace Headless
