#pragma once

#include "platform/core/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

// The handles of one world's objects. Slots are reused through a free list, so creating and freeing
// objects in steady state does not grow the table. A registry outlives its world: the next world
// takes it over with every slot's generation moved on, so a handle of an ended world stays empty.
// Main thread only.
class ObjectRegistry {
public:
    // A registry no live world uses.
    static ObjectRegistry& Acquire();
    // Gives back a registry whose objects have all been released.
    static void Return(ObjectRegistry& registry);

    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    void Claim(Object& object);
    // Frees the slot of an object that has a handle, in whichever registry gave it.
    static void Release(const Object& object);

    static Object* Lookup(Handle h) {
        if (h.registry >= all_.size()) return nullptr;
        const std::vector<Slot>& slots = all_[h.registry]->slots_;
        if (h.index >= slots.size()) return nullptr;
        const Slot& s = slots[h.index];
        return s.generation == h.generation ? s.object : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };

    explicit ObjectRegistry(uint32_t id) : id_(id) {}

    // Kept until the process ends: a handle of an ended world must still find its slot, to read as empty.
    static inline std::vector<std::unique_ptr<ObjectRegistry>> all_;

    uint32_t id_;
    bool inUse_ = false;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeList_;
};

}  // namespace Engine
