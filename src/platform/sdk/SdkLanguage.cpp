/*
 * Maps the device's language to one the SDK screens speak, with English for the rest.
 */
#include "platform/sdk/SdkLanguage.h"

namespace Engine {

SdkLanguage SdkLanguageFor(SystemLanguage device) {
    switch (device) {
        case SystemLanguage::French: return SdkLanguage::French;
        case SystemLanguage::Arabic: return SdkLanguage::Arabic;
        default: return SdkLanguage::English;
    }
}

}  // namespace Engine
