#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace PellumiStudio::PellumiGDPR::Test {

// A test panel: a button that resets the consent SDK's stored consent, and two that show and hide a
// settings tab. Not part of the game's own flow.
class PellumiGdprTester : public Engine::Component {
public:
    // Set in the scene.
    Engine::Ref<Engine::Button> resetConsentButton;
    Engine::Ref<Engine::Button> openSettingsButton;
    Engine::Ref<Engine::Button> closeSettingsButton;
    Engine::Ref<Engine::GameObject> settingsTab;

    void Awake() override;

    ENGINE_FIELDS(PellumiGdprTester, Engine::Component, resetConsentButton, openSettingsButton,
                  closeSettingsButton, settingsTab);
};

}  // namespace PellumiStudio::PellumiGDPR::Test
