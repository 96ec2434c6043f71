/*
 * Ties a button to the player's privacy regime, which it asks for twice: once after the manager
 * has initialised, to decide whether the button stays, and again at a click, to decide what opens.
 * Either answer may come in a later frame, so both callbacks hold a Ref to the button and test it
 * before acting.
 */
#include "consent/PrivacySettingsButton.h"

#include "consent/CustomGdprTexts.h"
#include "consent/PellumiGdprManager.h"
#include "platform/io/Application.h"

namespace PellumiStudio::PellumiLibs::GDPR {

void PrivacySettingsButton::Awake() {
    _showConsentButton = GetComponent<Engine::Button>();
    _buttonText = gameObject()->GetComponentInChildren<Engine::Text>(true);
    const Engine::Ref<PrivacySettingsButton> self(this);
    if (_showConsentButton) Keep(_showConsentButton->onClick.Subscribe([this] { OnClick(); }));

    // Called for its effect: it makes sure a manager exists, whose initialisation the next line
    // waits for.
    PellumiGdprManager::Instance();
    PellumiGdprManager::SubscribeOnInitialize([self] {
        PellumiGdprManager::WhenGdprTypeKnown([self](PellumiGdprType type) {
            if (self && type == PellumiGdprType::None) self->gameObject()->SetActive(false);
        });
    });

    if (autoLocalization && _buttonText)
        _buttonText->text = CustomGdprTexts::For(Engine::Application::systemLanguage()).privacySettings;
}

void PrivacySettingsButton::OnClick() {
    // A tap while the browser still looks up the region acts once it knows; a button gone by then does not.
    PellumiGdprManager::WhenGdprTypeKnown([self = Engine::Ref<PrivacySettingsButton>(this)](PellumiGdprType type) {
        if (!self) return;
        switch (type) {
            case PellumiGdprType::Default: PellumiGdprManager::ShowPrivacyOptionsForm(); break;
            case PellumiGdprType::Custom: PellumiGdprManager::OpenCustomGdpr(); break;
            // Reached when the button is pressed before initialisation has hidden it.
            case PellumiGdprType::None: break;
        }
    });
}

}  // namespace PellumiStudio::PellumiLibs::GDPR
