/*
 * Enabling a camera enters it in its own world's registry and disabling takes it out, so the
 * main-camera search, made in the current world, visits only enabled cameras.
 */
#include "platform/render/Camera.h"

#include "platform/core/World.h"
#include "platform/render/CameraRegistry.h"

namespace Engine {

Camera* Camera::main() {
    for (Camera* c : World::Current().Get<CameraRegistry>().cameras())
        if (c->gameObject()->tag == "MainCamera") return c;
    return nullptr;
}

void Camera::OnEnable() { gameObject()->world()->Get<CameraRegistry>().Add(this); }

void Camera::OnDisable() { gameObject()->world()->Get<CameraRegistry>().Remove(this); }

}  // namespace Engine
