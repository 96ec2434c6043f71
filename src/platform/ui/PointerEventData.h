#pragma once

#include "platform/math/Vector2.h"

namespace Engine {

// A click on a UI graphic, as the front end reports it. For a text, the front end that laid it out
// says which run (of RichText::Parse) and which character of its plain text lie under the pointer.
struct PointerEventData {
    Vector2 position;         // canvas units
    int runIndex = -1;        // -1: none
    int characterIndex = -1;  // -1: none
};

}  // namespace Engine
