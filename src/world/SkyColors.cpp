/*
 * Derives three sky colours from the colour cycle's current pair and hands them to the shaders as
 * global values. Update reads the cycle, the band methods pass their own brightness to one shared
 * conversion, and the results go out as vectors.
 */
#include "world/SkyColors.h"

#include "platform/render/Shader.h"
#include "world/ColorsManager.h"

#include <algorithm>

namespace Quillfen::Vorlane {
namespace {

// The colour's hue at the given saturation share and brightness.
Engine::Color Shade(Engine::Color c, float saturation, float value) {
    // Only hue and saturation survive from the source; its own brightness is dropped, so a band is
    // equally bright whatever the cycle shows. A source saturation of 0.8 at a share of 0.75 gives
    // 0.6.
    float h = 0, s = 0, v = 0;
    Engine::Color::RGBToHSV(c, h, s, v);
    Engine::Color out = Engine::Color::HSVToRGB(h, std::clamp(s * saturation, 0.0f, 1.0f), value, false);
    out.a = 1;
    return out;
}

Engine::Vector4 AsVector(Engine::Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

Engine::Color SkyColors::Zenith(Engine::Color tunnel) const { return Shade(tunnel, saturation, zenithValue); }
Engine::Color SkyColors::Horizon(Engine::Color obstacle) const { return Shade(obstacle, saturation, horizonValue); }
Engine::Color SkyColors::Nadir(Engine::Color tunnel) const { return Shade(tunnel, saturation, nadirValue); }

void SkyColors::Update() {
    // Looked up once, on the first update, and shared by all instances.
    static const int zenithId = Engine::Shader::PropertyToID(ZENITH);
    static const int horizonId = Engine::Shader::PropertyToID(HORIZON);
    static const int nadirId = Engine::Shader::PropertyToID(NADIR);
    static const int starsId = Engine::Shader::PropertyToID(STARS);
    const Engine::Color tunnel = ColorsManager::currentColor2();
    Engine::Shader::SetGlobalVector(zenithId, AsVector(Zenith(tunnel)));
    Engine::Shader::SetGlobalVector(horizonId, AsVector(Horizon(ColorsManager::currentColor())));
    Engine::Shader::SetGlobalVector(nadirId, AsVector(Nadir(tunnel)));
    Engine::Shader::SetGlobalFloat(starsId, stars);
}

}  // namespace Quillfen::Vorlane
