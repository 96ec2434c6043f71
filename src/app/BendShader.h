#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <string>

namespace Desktop {

// The tunnel's bend as the vertex shader applies it. The GLSL is generated from the constants below,
// and Offset/Displacement repeat it operation for operation on the CPU, so a test can hold the shader
// to the game's own formula.
class BendShader {
public:
    // The shader globals the game publishes every frame.
    struct Globals {
        float zOffset = 0;
        float bend = 0;
        float bendFreq = 0;
        Engine::Vector4 cameraOffset;

        // The current world's values.
        static Globals Current();
    };

    static constexpr float kFrequencyScale = 0.01f;
    static constexpr float kHarmonicB = 1.77f;
    static constexpr float kHarmonicC = 0.57f;
    static constexpr float kHarmonicD = 0.31f;

    // The bend offset at world z, as the shader's CalcOffset computes it.
    static Engine::Vector3 Offset(const Globals& g, float worldZ);
    // What the shader adds to a vertex's world x and y: the offset at its z minus the offset at the camera.
    static Engine::Vector2 Displacement(const Globals& g, float worldZ);

    // Uniform declarations and the functions `CalcOffset(float)` and `BendDisplacement(float)` in
    // GLSL 3.30.
    static std::string Glsl();
};

}  // namespace Desktop
