#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace Engine {

// A perspective view from the object's transform, looking along its forward (+z).
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0};

    // The first enabled camera (in the order they were enabled) whose object is tagged "MainCamera";
    // null when there is none.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;

    ENGINE_FIELDS(Camera, Component, fieldOfView, nearClipPlane, farClipPlane, backgroundColor);
};

}  // namespace Engine
