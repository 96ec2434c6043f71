/*
 * Carries the sky's gradient from the engine's global shader properties into GLSL programs.
 * Colors::Current reads the published values, Glsl supplies the declarations and the mixing
 * function, and Uniforms fills those declarations in one program, so the uniform names in Glsl and
 * in the Uniforms constructor must match.
 */
#include "app/SkyShader.h"

#include "platform/render/Shader.h"
#include "world/SkyColors.h"

namespace Desktop {
namespace {

Engine::Color AsColor(Engine::Vector4 v) { return {v.x, v.y, v.z, v.w}; }

}  // namespace

SkyShader::Colors SkyShader::Colors::Current(Engine::Color background) {
    using Sky = Quillfen::Vorlane::SkyColors;
    // The ids are looked up on the first call and kept for later ones.
    static const int zenithId = Engine::Shader::PropertyToID(Sky::ZENITH);
    static const int horizonId = Engine::Shader::PropertyToID(Sky::HORIZON);
    static const int nadirId = Engine::Shader::PropertyToID(Sky::NADIR);
    static const int starsId = Engine::Shader::PropertyToID(Sky::STARS);
    const Engine::Vector4 horizon = Engine::Shader::GetGlobalVector(horizonId);
    // Three equal colours make the gradient flat, and a star amount of 0 also turns off the planet
    // in SkyPass.
    if (horizon.w <= 0) return {background, background, background, 0};
    return {AsColor(Engine::Shader::GetGlobalVector(zenithId)), AsColor(horizon),
            AsColor(Engine::Shader::GetGlobalVector(nadirId)), Engine::Shader::GetGlobalFloat(starsId)};
}

// At direction.y = 0.3 the smoothstep is 0.5, halfway from horizon to zenith; below the horizon
// halfway to the nadir comes sooner, at -0.2.
std::string SkyShader::Glsl() {
    return R"(
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyNadir;

vec3 SkyGradient(vec3 direction) {
    // A bright band along the horizon, darkening faster below it than above.
    float up = direction.y;
    return up >= 0.0 ? mix(uSkyHorizon, uSkyZenith, smoothstep(0.0, 0.6, up))
                     : mix(uSkyHorizon, uSkyNadir, smoothstep(0.0, 0.4, -up));
}
)";
}

SkyShader::Uniforms::Uniforms(GLuint program)
    : zenith_(glGetUniformLocation(program, "uSkyZenith")),
      horizon_(glGetUniformLocation(program, "uSkyHorizon")),
      nadir_(glGetUniformLocation(program, "uSkyNadir")) {}

// The program the locations came from has to be in use when this is called.
void SkyShader::Uniforms::Set(const Colors& c) const {
    glUniform3f(zenith_, c.zenith.r, c.zenith.g, c.zenith.b);
    glUniform3f(horizon_, c.horizon.r, c.horizon.g, c.horizon.b);
    glUniform3f(nadir_, c.nadir.r, c.nadir.g, c.nadir.b);
}

}  // namespace Desktop
