#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Engine {
class Text;
}

// A short-lived reward pop-up, gone after six seconds. Not yet: going at once while a run is played,
// which needs the game flow to link with the scroller and the player.
class RewardScreen : public Engine::Component {
public:
    static constexpr float LIFETIME_SECONDS = 6;

    Engine::Ref<Engine::Text> coinsText;  // filled in by the scene

    RewardScreen();

    void Start() override;

private:
    void DestroyScreen();
};
