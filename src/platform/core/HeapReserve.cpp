#include "platform/core/HeapReserve.h"

#include "platform/io/Log.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define VORLANE_HEAP_RESERVE 1
#include <malloc.h>
#include <unistd.h>
#endif

namespace Engine {

#ifdef VORLANE_HEAP_RESERVE

size_t HeapReserve::Reserve(size_t bytes) {
    // Pieces below the size the allocator maps on its own, so they come from the heap, and that size
    // fixed at its largest: a buffer grown in a frame comes from the kept pages instead of a fresh map.
    constexpr size_t kPiece = size_t{1} << 20;
    constexpr int kLargestOwnMap = 32 << 20;
    // Handing the heap's free top back leaves `bytes` of it, and only once twice that is free.
    const auto kept = static_cast<int>(std::min<size_t>(bytes, size_t{1} << 29));
    if (mallopt(M_MMAP_THRESHOLD, kLargestOwnMap) != 1 || mallopt(M_TOP_PAD, kept) != 1 ||
        mallopt(M_TRIM_THRESHOLD, 2 * kept) != 1) {
        Log::Error("HeapReserve: the allocator refused its settings; frames may map fresh memory");
        return 0;
    }
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::vector<void*> pieces;
    pieces.reserve(bytes / kPiece + 1);
    for (size_t made = 0; made < bytes; made += kPiece) {
        auto* piece = static_cast<volatile char*>(std::malloc(kPiece));
        if (!piece) break;
        for (size_t at = 0; at < kPiece; at += page) piece[at] = 0;
        pieces.push_back(const_cast<char*>(piece));
    }
    // Freed together they join the heap's free top, which is now kept.
    for (void* piece : pieces) std::free(piece);
    return pieces.size() * kPiece;
}

#else

size_t HeapReserve::Reserve(size_t) { return 0; }

#endif

}  // namespace Engine
