#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace Engine {

// Something the UI renderer draws in its object's RectTransform: an image or a text.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;  // can be hit by a click, even where it is transparent

    ENGINE_FIELDS(Graphic, Component, color, raycastTarget);
};

}  // namespace Engine
