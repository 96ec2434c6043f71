#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace PellumiStudio::PellumiLibs::GDPR {

// The privacy settings button: opens the consent SDK's privacy options or our own consent screen,
// by the player's privacy regime, and hides itself once the consent manager has initialised when no
// privacy settings apply.
class PrivacySettingsButton : public Engine::Component {
public:
    bool autoLocalization = true;  // set in the scene: the label follows the system language

    void Awake() override;

    void OnClick();

private:
    Engine::Ref<Engine::Button> _showConsentButton;
    Engine::Ref<Engine::Text> _buttonText;

    ENGINE_FIELDS(PrivacySettingsButton, Engine::Component, autoLocalization);
};

}  // namespace PellumiStudio::PellumiLibs::GDPR
