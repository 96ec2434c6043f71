/*
 * Computes a sideways and vertical shift that depends on depth alone, once on the CPU and once as
 * generated GLSL. Current reads the published globals, Offset turns them and a world z into the
 * raw bend, and Displacement takes the camera's offset away. The formula stands in both Offset and
 * Glsl, so a change to one must be made in the other.
 */
#include "app/BendShader.h"

#include "platform/render/Shader.h"

#include <cmath>
#include <fmt/format.h>

namespace Desktop {

BendShader::Globals BendShader::Globals::Current() {
    // The ids are looked up once per process; the values are read on every call.
    static const int zOffsetId = Engine::Shader::PropertyToID("_ZOffset");
    static const int bendId = Engine::Shader::PropertyToID("_Bend");
    static const int bendFreqId = Engine::Shader::PropertyToID("_BendFreq");
    static const int cameraOffsetId = Engine::Shader::PropertyToID("_CameraOffset");
    return {Engine::Shader::GetGlobalFloat(zOffsetId), Engine::Shader::GetGlobalFloat(bendId),
            Engine::Shader::GetGlobalFloat(bendFreqId), Engine::Shader::GetGlobalVector(cameraOffsetId)};
}

Engine::Vector3 BendShader::Offset(const Globals& g, float worldZ) {
    // With bendFreq 1, zOffset 50 and worldZ 50, t is 1 * 0.01 * 100 = 1.
    const float t = g.bendFreq * kFrequencyScale * (g.zOffset + worldZ);
    const float a = std::sin(t);
    const float b = std::sin(kHarmonicB * t);
    const float c = std::sin(kHarmonicC * t);
    const float d = std::sin(kHarmonicD * t);
    // At t = 0 every sine is 0 and x is still bend, not 0, because of the constant 1.
    return {g.bend * (d + (c * (a * b) + 1.0f - a * c)), g.bend * (c * b - a * d), 0.0f};
}

Engine::Vector2 BendShader::Displacement(const Globals& g, float worldZ) {
    const Engine::Vector3 o = Offset(g, worldZ);
    return {o.x - g.cameraOffset.x, o.y - g.cameraOffset.y};
}

// Doubled braces come out as single ones; the numbered fields take the constants in argument
// order.
std::string BendShader::Glsl() {
    // Nine significant digits print every float exactly, so the shader's constants are the CPU's.
    return fmt::format(R"(
uniform float _ZOffset;
uniform float _Bend;
uniform float _BendFreq;
uniform vec4 _CameraOffset;

vec3 CalcOffset(float zPos) {{
    float t = _BendFreq * {0:.9g} * (_ZOffset + zPos);
    float a = sin(t);
    float b = sin({1:.9g} * t);
    float c = sin({2:.9g} * t);
    float d = sin({3:.9g} * t);
    return vec3(_Bend * (d + (c * (a * b) + 1.0 - a * c)), _Bend * (c * b - a * d), 0.0);
}}

vec2 BendDisplacement(float worldZ) {{
    return CalcOffset(worldZ).xy - _CameraOffset.xy;
}}
)",
                       kFrequencyScale, kHarmonicB, kHarmonicC, kHarmonicD);
}

}  // namespace Desktop
