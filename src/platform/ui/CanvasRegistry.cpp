/*
 * Tracks enabled canvases with a rising sequence number that settles ties in sortingOrder.
 */
#include "platform/ui/CanvasRegistry.h"

#include "platform/ui/Canvas.h"

#include <algorithm>

namespace Engine {

// A canvas enabled again gets a new number and draws after its equals.
void CanvasRegistry::Add(Canvas* canvas) { entries_.push_back({canvas, nextSequence_++}); }

void CanvasRegistry::Remove(Canvas* canvas) {
    std::erase_if(entries_, [canvas](const Entry& e) { return e.canvas == canvas; });
}

const std::vector<Canvas*>& CanvasRegistry::InDrawOrder() {
    // Insertion sort: no scratch memory, and the list is nearly always sorted already.
    const auto before = [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.sequence < b.sequence;
    };
    for (size_t i = 1; i < entries_.size(); ++i)
        for (size_t j = i; j > 0 && before(entries_[j], entries_[j - 1]); --j) std::swap(entries_[j], entries_[j - 1]);
    // The returned list is this shared member, so the next call rewrites what an earlier caller
    // still refers to.
    ordered_.clear();
    for (const Entry& e : entries_) ordered_.push_back(e.canvas);
    return ordered_;
}

}  // namespace Engine
