#pragma once

#include <cstdint>

namespace Engine {

class ObjectRegistry;

// Identifies a live engine object: its world's registry, a slot index and the slot's generation. A
// handle whose object was freed never matches again, so weak references can tell a destroyed object
// from a live one; and a handle is looked up only in its own registry, so it never names an object of
// another world. Eight bytes, as a plain index and generation would be: a callback that captures a
// reference and a value or two still fits a function's own storage and allocates nothing.
struct Handle {
    static constexpr uint32_t kIndexBits = 24;  // objects alive at once in one world
    static constexpr uint32_t kRegistryBits = 8;  // worlds alive at once

    uint32_t index : kIndexBits = 0;
    uint32_t registry : kRegistryBits = 0;
    uint32_t generation = 0;  // 0 never names a live object
    constexpr bool operator==(const Handle&) const = default;
};
static_assert(sizeof(Handle) == 8);

// Base of every engine object that can be referred to weakly (game objects, transforms, components).
// An object is given its handle by the world it joins; until then references to it read as empty.
class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }

    // The live object behind a handle, or null once it has been freed.
    static Object* Lookup(Handle h);

protected:
    Object() = default;

private:
    friend class ObjectRegistry;

    Handle handle_;
};

}  // namespace Engine
