#pragma once

#include "platform/io/SystemLanguage.h"

#include <string_view>

namespace PellumiStudio::PellumiLibs::GDPR {

// The consent screen's and the privacy settings button's texts in the device's system language,
// independent of the game's own language choice.
struct CustomGdprTexts {
    std::string_view title;
    std::string_view accept;
    std::string_view doNotSell;
    std::string_view privacySettings;
    // The description: the text around the terms link and the privacy link.
    std::string_view beforeFirstLink;
    std::string_view termsLabel;
    std::string_view betweenLinks;
    std::string_view privacyLabel;
    std::string_view afterSecondLink;

    // Czech, French, German, Indonesian, Italian, Polish, Portuguese, Russian, Spanish and
    // Vietnamese have rows of their own; every other language reads English.
    static const CustomGdprTexts& For(Engine::SystemLanguage language);
};

}  // namespace PellumiStudio::PellumiLibs::GDPR
