#include "platform/core/Object.h"

#include <vector>

namespace Engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Slots are reused through a free list, so creating and freeing objects in steady state does not grow
// the table. Main thread only.
struct Registry {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;

    Handle Claim(Object* o) {
        uint32_t index;
        if (!freeList.empty()) {
            index = freeList.back();
            freeList.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.emplace_back();
        }
        slots[index].object = o;
        return {index, slots[index].generation};
    }

    void Release(Handle h) {
        Slot& s = slots[h.index];
        s.object = nullptr;
        if (++s.generation == 0) s.generation = 1;
        freeList.push_back(h.index);
    }
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

Object::Object() : handle_(TheRegistry().Claim(this)) {}

Object::~Object() { TheRegistry().Release(handle_); }

Object* Object::Lookup(Handle h) {
    const Registry& r = TheRegistry();
    if (h.generation == 0 || h.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}

}  // namespace Engine
