/*
 * Carries the options of a consent information request; by default the under-age tag and the debug
 * geography are off.
 */
#pragma once

#include "platform/sdk/ConsentDebugSettings.h"

namespace Engine {

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings consentDebugSettings;
};

}  // namespace Engine
