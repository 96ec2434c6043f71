#pragma once

#include "platform/core/Object.h"
#include "platform/core/ObjectRegistry.h"

#include <cstddef>
#include <type_traits>

namespace Engine {

// A weak reference to an engine object. It reads as empty once the object has been destroyed, so a
// component may keep references to others without owning them and without dangling.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle_(object ? static_cast<const Object*>(object)->handle() : Handle{}) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    // The same reference by handle, for engine code that must not need T complete (copies).
    static Ref FromHandle(Handle h) {
        Ref r;
        r.handle_ = h;
        return r;
    }
    Handle handle() const { return handle_; }

    T* get() const { return static_cast<T*>(ObjectRegistry::Lookup(handle_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    Handle handle_;
};

}  // namespace Engine
