#pragma once

#include <functional>

namespace Quillfen::SimpleTween {

// Reads the current value of an animated property.
template <typename T>
using Getter = std::function<T()>;

}  // namespace Quillfen::SimpleTween
