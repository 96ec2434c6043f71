#pragma once

#include "consent/CustomGdpr.h"
#include "consent/PellumiGdprManager.h"
#include "consent/PrivacySettingsButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Engine {
class Button;
}

namespace Quillfen::Vorlane {

// The scene's consent objects: the custom consent screen on the game's canvas (hidden until the
// privacy settings button opens it), the consent manager that points at it, and the privacy
// settings button on the privacy menu.
class ConsentSceneBuilder {
public:
    static constexpr const char* PRIVACY_BUTTON_PATH = "PrivacyMenu/Panel/PrivacySettingsButton";

    // Built inactive; its components wake when it first opens.
    static PellumiStudio::PellumiLibs::GDPR::CustomGdpr* BuildCustomGdpr(Engine::Transform* canvas);
    static PellumiStudio::PellumiLibs::GDPR::PellumiGdprManager* BuildConsentManager(
        PellumiStudio::PellumiLibs::GDPR::CustomGdpr* screen);
    // Turns an existing button (with a label below it) into the privacy settings button; its label
    // stays the scene's own (localized) text.
    static PellumiStudio::PellumiLibs::GDPR::PrivacySettingsButton* MakePrivacySettingsButton(Engine::GameObject* button);

    // The screen, the manager and, when given, the privacy menu's settings button.
    static PellumiStudio::PellumiLibs::GDPR::PellumiGdprManager* Build(Engine::Transform* canvas,
                                                                       Engine::Button* privacySettings);
};

}  // namespace Quillfen::Vorlane
