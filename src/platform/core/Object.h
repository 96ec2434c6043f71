#pragma once

#include <cstdint>

namespace Engine {

// Identifies a live engine object: a slot index and the slot's generation. A handle whose object was
// freed never matches again, so weak references can tell a destroyed object from a live one.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    constexpr bool operator==(const Handle&) const = default;
};

// Base of every engine object that can be referred to weakly (game objects, transforms, components).
class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }

    // The live object behind a handle, or null once it has been freed.
    static Object* Lookup(Handle h);

protected:
    Object();

private:
    Handle handle_;
};

}  // namespace Engine
