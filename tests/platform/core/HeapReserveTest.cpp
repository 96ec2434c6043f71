#include "platform/core/HeapReserve.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <sys/resource.h>

using namespace Engine;

namespace {

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Allocates and writes `bytes` in blocks of `block` the way a frame's copies do, frees them, and
// gives the pages the kernel had to map meanwhile.
long FaultsOfTouching(size_t bytes, size_t block) {
    std::vector<char*> blocks;
    blocks.reserve(bytes / block);
    const long before = MinorFaults();
    for (size_t made = 0; made < bytes; made += block) {
        auto* p = static_cast<volatile char*>(std::malloc(block));
        for (size_t at = 0; at < block; at += 1024) p[at] = 1;
        blocks.push_back(const_cast<char*>(p));
    }
    const long faults = MinorFaults() - before;
    for (char* p : blocks) std::free(p);
    return faults;
}

// Memory freed and allocated again, in small blocks and in buffers above the allocator's own mapping
// size, comes from pages kept mapped: a frame pays no kernel time for them.
TEST(HeapReserveTest, AllocationsWithinTheReserveMapNoFreshPages) {
    constexpr size_t kReserve = size_t{48} << 20;
    if (HeapReserve::Reserve(kReserve) == 0) GTEST_SKIP() << "the allocator here is the sanitizers' own";
    // 16 MB of fresh pages would be 4,096 faults; a few are the bookkeeping of the blocks' list.
    for (int round = 0; round < 3; ++round) {
        EXPECT_LT(FaultsOfTouching(size_t{16} << 20, 4096), 64) << "round " << round;
        EXPECT_LT(FaultsOfTouching(size_t{16} << 20, size_t{2} << 20), 64) << "round " << round;
    }
}

}  // namespace
