#pragma once

#include <cstdint>

// Counts heap allocations made by this process (the benchmark binary replaces operator new), so a
// benchmark can report allocations per iteration next to its time.
class AllocationCounter {
public:
    static uint64_t Count();
};
