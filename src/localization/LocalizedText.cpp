/*
 * Applies the loaded language to a Text component in a fixed order: words, font, size, then
 * alignment. Start finds the component and subscribes, and each later language change repeats the
 * same pass. The language code selects font and size, while the direction comes from a separate
 * entry in the language table.
 */
#include "localization/LocalizedText.h"

#include "localization/LocalizationMaster.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"

using Engine::TextAnchor;

namespace {

// The alignment on the same row moved to the side a text of that direction starts from; centred
// alignments stay.
TextAnchor AlignedFor(TextAnchor alignment, bool rightToLeft) {
    // MiddleLeft becomes MiddleRight for right-to-left and returns to MiddleLeft for
    // left-to-right, so repeated language changes don't drift and applying the same direction
    // twice changes nothing.
    if (rightToLeft) {
        switch (alignment) {
            case TextAnchor::UpperLeft: return TextAnchor::UpperRight;
            case TextAnchor::MiddleLeft: return TextAnchor::MiddleRight;
            case TextAnchor::LowerLeft: return TextAnchor::LowerRight;
            default: return alignment;
        }
    }
    switch (alignment) {
        case TextAnchor::UpperRight: return TextAnchor::UpperLeft;
        case TextAnchor::MiddleRight: return TextAnchor::MiddleLeft;
        case TextAnchor::LowerRight: return TextAnchor::LowerLeft;
        default: return alignment;
    }
}

}  // namespace

void LocalizedText::Start() {
    textObject = GetComponent<Engine::Text>();
    // Leaving before the subscription means an object without a Text hears of no language changes.
    if (!textObject) {
        Engine::Log::Error("LocalizedText on \"{}\" has no Text to fill", gameObject()->name);
        return;
    }
    listener_.Subscribe(*this, [this](Engine::LanguageManager& manager) { OnChangeLanguage(manager); });
    OnChangeLanguage(Engine::LanguageManager::Instance());
}

void LocalizedText::OnChangeLanguage(Engine::LanguageManager& manager) {
    if (!textObject) return;
    std::string language;
    if (LocalizationMaster* master = LocalizationMaster::Instance()) {
        language = master->GetCurrentLoadedLanguage();
    } else {
        Engine::Log::Error("LocalizedText on \"{}\": the scene has no LocalizationMaster", gameObject()->name);
        language = manager.CurrentlyLoadedCulture();
    }
    bool rightToLeft = manager.GetTextValue(Engine::LanguageManager::ORIENTATION_KEY) == "RTL";

    if (!localizedKey.empty()) textObject->text = manager.GetTextValue(localizedKey);

    // A French text with an empty frenchFont falls through to englishFont; if that is empty too,
    // the current font stays.
    if (!arabicFont.empty() && language == "ar")
        textObject->font = arabicFont;
    else if (!frenchFont.empty() && language == "fr")
        textObject->font = frenchFont;
    else if (!englishFont.empty())
        textObject->font = englishFont;

    // Sizes are chosen independently of fonts, so a text can take its own French font with the
    // English size.
    if (arabicFontSize != 0 && language == "ar")
        textObject->fontSize = arabicFontSize;
    else if (frenchFontSize != 0 && language == "fr")
        textObject->fontSize = frenchFontSize;
    else if (englishFontSize != 0)
        textObject->fontSize = englishFontSize;

    // In a right-to-left language, Opposite turns the flag to false, so UpperRight becomes
    // UpperLeft.
    if (flipOritionation == FlipOrintationOptions::Opposite) rightToLeft = !rightToLeft;
    // None keeps the authored alignment; words, font and size have already been applied by now.
    if (flipOritionation == FlipOrintationOptions::None) return;
    textObject->alignment = AlignedFor(textObject->alignment, rightToLeft);
}
