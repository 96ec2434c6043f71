/*
 * Stores each value at the index equal to its id, in lists that grow when set; reading an id
 * without a slot gives the default and adds nothing.
 */
#include "platform/render/ShaderGlobals.h"

#include <cstddef>

namespace Engine {

void ShaderGlobals::SetFloat(int id, float value) {
    if (id < 0) return;
    const auto i = static_cast<std::size_t>(id);
    // If id 5 is the first one set, six slots are made and 0 to 4 read as 0 until they are set.
    if (i >= floats_.size()) floats_.resize(i + 1, 0.0f);
    floats_[i] = value;
}

float ShaderGlobals::GetFloat(int id) const {
    const auto i = static_cast<std::size_t>(id);
    return id >= 0 && i < floats_.size() ? floats_[i] : 0.0f;
}

void ShaderGlobals::SetVector(int id, Vector4 value) {
    if (id < 0) return;
    const auto i = static_cast<std::size_t>(id);
    if (i >= vectors_.size()) vectors_.resize(i + 1);
    vectors_[i] = value;
}

Vector4 ShaderGlobals::GetVector(int id) const {
    const auto i = static_cast<std::size_t>(id);
    return id >= 0 && i < vectors_.size() ? vectors_[i] : Vector4{};
}

}  // namespace Engine
