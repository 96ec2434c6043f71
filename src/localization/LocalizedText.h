#pragma once

#include "localization/FlipOrintationOptions.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/localization/LanguageChangeListener.h"
#include "platform/ui/Text.h"

#include <string>

// Fills the UI text on its object from a key and gives it the language's font, font size and, as
// flipOritionation asks, the horizontal alignment of its reading direction; again on every change
// of language. An empty font or a size of 0 is not set; English's serve as the fallback.
class LocalizedText : public Engine::Component {
public:
    std::string localizedKey;  // empty: the authored text stays
    FlipOrintationOptions flipOritionation = FlipOrintationOptions::None;
    std::string arabicFont;
    std::string englishFont;
    std::string frenchFont;
    int arabicFontSize = 0;
    int englishFontSize = 0;
    int frenchFontSize = 0;
    Engine::Ref<Engine::Text> textObject;

    void Start() override;

    void OnChangeLanguage(Engine::LanguageManager& manager);

private:
    Engine::LanguageChangeListener listener_;

    ENGINE_FIELDS(LocalizedText, Engine::Component, localizedKey, flipOritionation, arabicFont, englishFont,
                  frenchFont, arabicFontSize, englishFontSize, frenchFontSize, textObject);
};
