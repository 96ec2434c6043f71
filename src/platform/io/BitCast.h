#pragma once

#include <type_traits>

namespace Engine {

// std::bit_cast, which not every standard library the game builds with has yet; the compiler's
// built-in is what it stands on everywhere.
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
constexpr To BitCast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace Engine
