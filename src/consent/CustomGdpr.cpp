/*
 * Fills and shows the consent screen whose accept button hides it again. Open picks one row of
 * texts by system language, builds the description with both document links, and activates the
 * object only once all texts are set. The addresses come from the settings "termsUrl" and
 * "privacyUrl".
 */
#include "consent/CustomGdpr.h"

#include "platform/io/Application.h"
#include "platform/io/Settings.h"

namespace PellumiStudio::PellumiLibs::GDPR {
namespace {

// A reference left unset in the scene is skipped, so the screen still opens without that text.
void SetText(const Engine::Ref<Engine::Text>& text, std::string_view value) {
    if (text) text->text = value;
}

// The address becomes the link's id, which the description's click handler compares with the
// settings, so it must go in unchanged.
void AppendLink(std::string& out, std::string_view url, std::string_view label) {
    out.append("<link=\"").append(url).append("\"><color=#E54C5D>").append(label).append("</color></link>");
}

}  // namespace

void CustomGdpr::Awake() {
    if (acceptButton) Keep(acceptButton->onClick.Subscribe([this] { Close(); }));
}

void CustomGdpr::Open() {
    const CustomGdprTexts& texts = CustomGdprTexts::For(Engine::Application::systemLanguage());
    SetText(headerText, texts.title);
    SetText(acceptText, texts.accept);
    SetText(consentText, texts.doNotSell);
    SetText(descriptionText, BuildDescription(texts, Engine::Settings::GetString("termsUrl"),
                                              Engine::Settings::GetString("privacyUrl")));
    gameObject()->SetActive(true);
}

void CustomGdpr::Close() { gameObject()->SetActive(false); }

std::string CustomGdpr::BuildDescription(const CustomGdprTexts& texts, std::string_view termsUrl,
                                         std::string_view privacyUrl) {
    std::string description(texts.beforeFirstLink);
    AppendLink(description, termsUrl, texts.termsLabel);
    description.append(texts.betweenLinks);
    AppendLink(description, privacyUrl, texts.privacyLabel);
    description.append(texts.afterSecondLink);
    return description;
}

}  // namespace PellumiStudio::PellumiLibs::GDPR
