#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace Quillfen::Vorlane {

// Colours the sky around the tube from the colour cycle: a dark zenith and nadir in the tunnel's hue
// and a brighter horizon in the obstacles' hue, published every frame as the shader globals below
// (alpha 1) for whatever draws the sky and the fog that fades into it. It follows the cycle in every
// game state, menus included; a paused game holds the cycle and so the sky.
class SkyColors : public Engine::Component {
public:
    // After the colour cycler, so that the sky shows this frame's colours.
    static constexpr int ExecutionOrder = 10;

    static constexpr const char* ZENITH = "_SkyZenith";
    static constexpr const char* HORIZON = "_SkyHorizon";
    static constexpr const char* NADIR = "_SkyNadir";
    static constexpr const char* STARS = "_SkyStars";

    // Brightness (HSV value) and saturation of the three bands; the horizon is also the fog at the
    // tunnel's far end, so it stays dark enough for the obstacles to stand out against it.
    float zenithValue = 0.16f;
    float horizonValue = 0.42f;
    float nadirValue = 0.1f;
    float saturation = 0.75f;
    float stars = 1;  // how many stars show, 0 to 1

    void Update() override;

    // The three bands for a tunnel colour and an obstacle colour.
    Engine::Color Zenith(Engine::Color tunnel) const;
    Engine::Color Horizon(Engine::Color obstacle) const;
    Engine::Color Nadir(Engine::Color tunnel) const;

    ENGINE_FIELDS(SkyColors, Engine::Component, zenithValue, horizonValue, nadirValue, saturation, stars);
};

}  // namespace Quillfen::Vorlane
