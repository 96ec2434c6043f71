#pragma once

#include "consent/CustomGdprTexts.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>

namespace PellumiStudio::PellumiLibs::GDPR {

// Our own consent screen, for players in California and Virginia: a title, a sentence linking the
// terms and the privacy page, the do-not-sell switch and an accept button. Its texts follow the
// device's system language. Accepting stores nothing: the switch stores the choice as it changes.
class CustomGdpr : public Engine::Component {
public:
    // Set in the scene.
    Engine::Ref<Engine::Text> headerText;
    Engine::Ref<Engine::Text> descriptionText;
    Engine::Ref<Engine::Text> acceptText;
    Engine::Ref<Engine::Text> consentText;
    Engine::Ref<Engine::Button> acceptButton;

    void Awake() override;

    // Fills the texts for the system language, then shows the screen.
    void Open();
    void Close();

    // The description with its two links in the rich-text mark-up.
    static std::string BuildDescription(const CustomGdprTexts& texts, std::string_view termsUrl,
                                        std::string_view privacyUrl);

    ENGINE_FIELDS(CustomGdpr, Engine::Component, headerText, descriptionText, acceptText, consentText,
                  acceptButton);
};

}  // namespace PellumiStudio::PellumiLibs::GDPR
