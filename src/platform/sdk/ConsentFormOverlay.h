#pragma once

#include "platform/core/GameObject.h"
#include "platform/sdk/ConsentFormKind.h"

#include <functional>

namespace Engine {

// The local consent SDK's forms: a full-screen overlay on a canvas of its own, drawn above every
// game canvas and kept across scene loads, with a title, a message and Accept / Decline buttons, in
// the device's language as an outside SDK's form would be. The back key declines.
class ConsentFormOverlay {
public:
    static constexpr int SORTING_ORDER = 30000;

    // The overlay's root object; `onAnswer` gets true for Accept, false for Decline.
    static GameObject* Build(ConsentFormKind kind, std::function<void(bool accepted)> onAnswer);
};

}  // namespace Engine
