#pragma once

#include "platform/core/Component.h"

namespace Desktop {

// A small scene for trying the desktop front end without the game: a scrolling, bending tube of
// rings with a few obstacles, a vehicle, sparkles, and a canvas with texts (one in Arabic), a button
// that stops and starts the tube, a toggle, a filled bar and a panel turned about its X axis. Shown by
// --demo and by the window tests; the game's own scene is built in src/scene/. The component scrolls
// the rings and publishes the bend, as the game's scroller does.
class FrontEndTestScene : public Engine::Component {
public:
    static constexpr float kTubeRadius = 8;
    static constexpr float kRingLength = 10;
    static constexpr int kRings = 40;
    static constexpr float kBend = 10;
    static constexpr float kBendFreq = 0.1f;

    float speed = 20;
    float zOffset = 1500;  // far enough along for the bend to show

    static void Build();

    void Update() override;

    ENGINE_FIELDS(FrontEndTestScene, Engine::Component, speed, zOffset);
};

}  // namespace Desktop
