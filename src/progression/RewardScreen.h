#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Engine {
class Text;
}

// A short-lived reward pop-up: gone after six seconds, or at once when a run is being played.
class RewardScreen : public Engine::Component {
public:
    static constexpr float LIFETIME_SECONDS = 6;

    Engine::Ref<Engine::Text> coinsText;  // filled in by the scene

    RewardScreen();

    void Start() override;
    void Update() override;

private:
    void DestroyScreen();

    ENGINE_FIELDS(RewardScreen, Engine::Component, coinsText);
};
