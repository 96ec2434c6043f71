#pragma once

#include "platform/io/SystemLanguage.h"

#include <string_view>

namespace Engine {

// The words of the local ad network's screens: its own, not the game's, in the device's language
// (Arabic, English or French; English for any other).
struct AdTexts {
    std::string_view advert;  // what an advert says it is
    std::string_view close;   // the close button of a video

    static const AdTexts& For(SystemLanguage device);
};

}  // namespace Engine
