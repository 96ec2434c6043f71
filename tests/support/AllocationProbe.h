#pragma once

#include <cstdint>

// Heap allocations made by the calling thread so far. The test binary replaces operator new for this
// (AllocationProbe.cpp); per thread, so worker threads left running by other tests do not disturb a
// count.
class AllocationProbe {
public:
    static uint64_t Count();
};
