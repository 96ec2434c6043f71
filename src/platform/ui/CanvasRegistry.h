#pragma once

#include "platform/core/WorldSystem.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Canvas;

// The enabled canvases of one world, for the UI renderer and hit-testing.
class CanvasRegistry : public WorldSystem {
public:
    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);
    // Enabled canvases in draw order: by sortingOrder, then by the order they were enabled. Sorted
    // in place on each call (a handful of canvases), without allocating.
    const std::vector<Canvas*>& InDrawOrder();

private:
    struct Entry {
        Canvas* canvas;
        uint64_t sequence;
    };
    std::vector<Entry> entries_;
    std::vector<Canvas*> ordered_;
    uint64_t nextSequence_ = 0;
};

}  // namespace Engine
