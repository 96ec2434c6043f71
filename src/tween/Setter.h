#pragma once

#include <functional>

namespace Quillfen::SimpleTween {

// Writes an animated property.
template <typename T>
using Setter = std::function<void(T val)>;

}  // namespace Quillfen::SimpleTween
