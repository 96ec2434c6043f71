#pragma once

#include "localization/StoreTransform.h"
#include "platform/core/Component.h"
#include "platform/localization/LanguageChangeListener.h"

// Places its UI element as authored for right-to-left or for left-to-right languages, whenever it
// is enabled and on every change of language.
class LocalizationPosition : public Engine::Component {
public:
    StoreTransform ArabicTransformation;   // right to left
    StoreTransform EnglishTransformation;  // left to right

    void OnEnable() override;

    // Authoring aids: keep the element's current placement for that direction.
    void SetArabicTransformation();
    void SetEnglishTransformation();

    void Apply(const Engine::LanguageManager& manager);

private:
    void Capture(StoreTransform& into) const;

    Engine::LanguageChangeListener listener_;

    ENGINE_FIELDS(LocalizationPosition, Engine::Component, ArabicTransformation, EnglishTransformation);
};
