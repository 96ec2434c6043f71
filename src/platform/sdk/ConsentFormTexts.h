#pragma once

#include "platform/io/SystemLanguage.h"
#include "platform/sdk/ConsentFormKind.h"

#include <string_view>

namespace Engine {

// The words of the local consent SDK's forms: its own, not the game's, in the device's language
// (Arabic, English or French; English for any other).
struct ConsentFormTexts {
    std::string_view title;
    std::string_view message;
    std::string_view accept;
    std::string_view decline;

    static const ConsentFormTexts& For(ConsentFormKind kind, SystemLanguage device);
};

}  // namespace Engine
