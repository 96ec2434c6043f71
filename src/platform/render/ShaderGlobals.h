#pragma once

#include "platform/core/WorldSystem.h"
#include "platform/math/Vector4.h"

#include <vector>

namespace Engine {

// One world's shader globals, by property id (Shader::PropertyToID). Floats and vectors are kept
// apart, as a phone engine does. A slot is made the first time an id is set; later sets only write.
class ShaderGlobals : public WorldSystem {
public:
    void SetFloat(int id, float value);
    float GetFloat(int id) const;
    void SetVector(int id, Vector4 value);
    Vector4 GetVector(int id) const;

private:
    std::vector<float> floats_;     // by id
    std::vector<Vector4> vectors_;  // by id
};

}  // namespace Engine
