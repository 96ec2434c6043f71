#include "platform/sdk/AdTexts.h"

#include "platform/sdk/SdkLanguage.h"

#include <array>

namespace Engine {
namespace {

// Rows in the order of SdkLanguage.
constexpr std::array<AdTexts, 3> kTexts{{
    {"Advert", "Close"},
    {"Publicit\u00e9", "Fermer"},
    {"\u0625\u0639\u0644\u0627\u0646", "\u0625\u063a\u0644\u0627\u0642"},
}};

}  // namespace

const AdTexts& AdTexts::For(SystemLanguage device) { return kTexts[static_cast<size_t>(SdkLanguageFor(device))]; }

}  // namespace Engine
