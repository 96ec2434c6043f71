#pragma once

#include "platform/io/SystemLanguage.h"

namespace Engine {

// The languages the local stand-ins for outside SDK screens speak. Like a real SDK they follow the
// device's language, not the game's; a device language they do not speak gets English.
enum class SdkLanguage { English, French, Arabic };

SdkLanguage SdkLanguageFor(SystemLanguage device);

}  // namespace Engine
