#include "platform/core/ObjectRegistry.h"

#include "platform/io/Log.h"

#include <cstdlib>

namespace Engine {
namespace {

// Room for a game scene's objects and components from the start: growing past it later copies every
// slot in one frame (a few hundred microseconds at 16384 slots).
constexpr size_t kReservedSlots = size_t{1} << 16;

}  // namespace

ObjectRegistry& ObjectRegistry::Acquire() {
    for (const std::unique_ptr<ObjectRegistry>& r : all_)
        if (!r->inUse_) {
            r->inUse_ = true;
            return *r;
        }
    if (all_.size() == (size_t{1} << Handle::kRegistryBits)) {
        Log::Error("More than {} worlds alive at once: their objects cannot be told apart", all_.size());
        std::abort();
    }
    all_.push_back(std::unique_ptr<ObjectRegistry>(new ObjectRegistry(static_cast<uint32_t>(all_.size()))));
    ObjectRegistry& r = *all_.back();
    r.inUse_ = true;
    r.slots_.reserve(kReservedSlots);
    r.freeList_.reserve(kReservedSlots);
    return r;
}

void ObjectRegistry::Return(ObjectRegistry& registry) { registry.inUse_ = false; }

void ObjectRegistry::Claim(Object& o) {
    uint32_t index;
    if (!freeList_.empty()) {
        index = freeList_.back();
        freeList_.pop_back();
    } else {
        if (slots_.size() == (size_t{1} << Handle::kIndexBits)) {
            Log::Error("More than {} objects alive at once in one world", slots_.size());
            std::abort();
        }
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        // Every slot can be free at once: room for all of them now keeps freeing from allocating.
        freeList_.reserve(slots_.capacity());
    }
    slots_[index].object = &o;
    o.handle_.index = index;
    o.handle_.registry = id_;
    o.handle_.generation = slots_[index].generation;
}

void ObjectRegistry::Release(const Object& o) {
    const Handle h = o.handle();
    if (h.generation == 0) return;  // never joined a world
    ObjectRegistry& r = *all_[h.registry];
    Slot& s = r.slots_[h.index];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;
    r.freeList_.push_back(h.index);
}

}  // namespace Engine
