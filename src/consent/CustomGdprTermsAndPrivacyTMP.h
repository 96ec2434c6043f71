#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerClickHandler.h"
#include "platform/ui/Text.h"

namespace PellumiStudio::PellumiLibs::GDPR {

// Opens the link under a click on the consent screen's description. Only the game's two documents
// (the settings "termsUrl" and "privacyUrl") are opened; any other link in the text is refused.
class CustomGdprTermsAndPrivacyTMP : public Engine::Component, public Engine::PointerClickHandler {
public:
    void Awake() override;

    void OnPointerClick(const Engine::PointerEventData& eventData) override;

private:
    Engine::Ref<Engine::Text> _tmp;

    ENGINE_FIELDS(CustomGdprTermsAndPrivacyTMP, Engine::Component);
};

}  // namespace PellumiStudio::PellumiLibs::GDPR
