#pragma once

#include <cstddef>

namespace Engine {

// Maps pages of the main thread's heap before the first frame and keeps them. The first touch of a
// fresh page costs the kernel's time in the frame that touches it (tens of microseconds a page on a
// busy machine), and a frame that copies blocks ahead or grows a buffer would otherwise touch fresh
// pages whenever the heap grows or the allocator has handed freed memory back. Call on the main
// thread before the scene is built.
class HeapReserve {
public:
    // What the game keeps: its scene takes about a third, its pools grow into the rest as they fill.
    static constexpr size_t kGameBytes = size_t{64} << 20;

    // Maps `bytes` of the heap now and keeps that much free memory mapped from then on; the bytes
    // mapped, or 0 where the allocator is not the C library's (the web build, sanitizer builds).
    static size_t Reserve(size_t bytes);
};

}  // namespace Engine
