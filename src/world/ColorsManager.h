#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

#include <memory>
#include <vector>

namespace Engine {
class Material;
}

namespace Quillfen::Vorlane {

// Drifts from one palette colour to another picked at random, and paints the obstacles' shared
// materials with the current colour and the tunnel's with its complement, only while a run is playing.
class ColorsManager : public Engine::Component {
public:
    // Frames slower than 20 per second are skipped: a hitch must not jump the colours.
    static constexpr float MAX_FRAME_TIME = 0.05f;

    float changeColorSpeed = 1;  // seconds per transition
    std::vector<Engine::Color> colors;
    int previousColorIndex = 0;
    int nextColorIndex = 0;
    float timeSinceLastColorChange = 0;
    std::vector<std::shared_ptr<Engine::Material>> obstaclesMaterial;
    std::vector<std::shared_ptr<Engine::Material>> tunnelMaterial;
    int counter = 0;  // frames left until the tunnel colour is refreshed
    int framesToChangeSecondColor = 20;

    // The obstacle colour of this frame, and the tunnel colour: its complement, refreshed periodically.
    static Engine::Color currentColor();
    static Engine::Color currentColor2();

    void Start() override;
    void Update() override;

    void ChangeColor();

private:
    int NextColorIndex() const;

    ENGINE_FIELDS(ColorsManager, Engine::Component, changeColorSpeed, colors, previousColorIndex,
                  nextColorIndex, timeSinceLastColorChange, obstaclesMaterial, tunnelMaterial, counter,
                  framesToChangeSecondColor);
};

}  // namespace Quillfen::Vorlane
