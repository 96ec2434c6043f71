/*
 * Checks which camera is reported as the main one while cameras are enabled, disabled, deactivated
 * and destroyed, and that a copied camera keeps its settings.
 */
#include "platform/render/Camera.h"

#include "platform/core/World.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

Camera* MakeCamera(const char* name, const char* tag) {
    GameObject* go = GameObject::Create(name);
    // The tag is set before the camera is added, so the camera never exists under another tag.
    go->tag = tag;
    return go->AddComponent<Camera>();
}

TEST(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    World world;
    EXPECT_EQ(Camera::main(), nullptr);
    MakeCamera("Overlay", "Untagged");
    Camera* first = MakeCamera("Main", "MainCamera");
    Camera* second = MakeCamera("Spare", "MainCamera");
    EXPECT_EQ(Camera::main(), first);
    EXPECT_EQ(first->fieldOfView, 60.0f);

    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);
    // Switching off gives up the camera's place: the order is now second, then first.
    EXPECT_EQ(Camera::main(), second) << "re-enabled cameras come after those enabled before them";

    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    Destroy(first->gameObject());
    // The step lets the destruction take effect before the lookup.
    world.Step(1.0f / 60);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(CameraTest, AnInstantiatedCameraKeepsItsSettings) {
    World world;
    Camera* original = MakeCamera("Main", "MainCamera");
    original->fieldOfView = 45;
    original->farClipPlane = 300;
    Camera* copy = Instantiate(original->gameObject())->GetComponent<Camera>();
    EXPECT_EQ(copy->fieldOfView, 45.0f);
    EXPECT_EQ(copy->farClipPlane, 300.0f);
    Destroy(original->gameObject());
    world.Step(1.0f / 60);
    // The copy can be found as main only because it carries the original's tag too.
    EXPECT_EQ(Camera::main(), copy);
}

}  // namespace
