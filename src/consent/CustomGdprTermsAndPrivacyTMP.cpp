/*
 * Turns a click on this object's text into an opened document. The text is parsed afresh at each
 * click, so the links found are those of the current wording and language.
 */
#include "consent/CustomGdprTermsAndPrivacyTMP.h"

#include "platform/io/Application.h"
#include "platform/io/Log.h"
#include "platform/io/LogText.h"
#include "platform/io/Settings.h"
#include "platform/ui/RichText.h"

#include <string>

namespace PellumiStudio::PellumiLibs::GDPR {
namespace {

constexpr size_t kLoggedLinkLength = 80;

}  // namespace

void CustomGdprTermsAndPrivacyTMP::Awake() { _tmp = GetComponent<Engine::Text>(); }

void CustomGdprTermsAndPrivacyTMP::OnPointerClick(const Engine::PointerEventData& eventData) {
    if (!_tmp) return;
    const Engine::RichText text = Engine::RichText::Parse(_tmp->text);
    // A run index of zero or more takes precedence; a negative one falls back to the character
    // index.
    const int link = eventData.runIndex >= 0 ? text.FindLinkAtRun(eventData.runIndex)
                                             : text.FindLinkAtCharacter(eventData.characterIndex);
    if (link < 0) return;

    const std::string& url = text.linkIds()[static_cast<size_t>(link)];
    // The match is exact. The empty check comes first because an empty id would equal a setting
    // that reads as empty.
    if (url.empty() || (url != Engine::Settings::GetString("termsUrl") && url != Engine::Settings::GetString("privacyUrl"))) {
        Engine::Log::Error("Consent screen: refused to open the link \"{}\": not one of the game's documents",
                           Engine::LogText::Printable(url, kLoggedLinkLength));
        return;
    }
    Engine::Application::OpenURL(url);
}

}  // namespace PellumiStudio::PellumiLibs::GDPR
