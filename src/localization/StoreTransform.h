#pragma once

#include "platform/core/Fields.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

// One authored placement of a UI element: x and y of `position` are its anchored position (z is
// kept at 0).
struct StoreTransform {
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    Engine::Vector3 localScale = Engine::Vector3::one();

    ENGINE_STRUCT_FIELDS(StoreTransform, position, rotation, localScale);
};
