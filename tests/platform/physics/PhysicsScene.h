/*
 * Gives each physics test its own world, a way to place boxes, and one fixed sphere cast whose
 * answer can be read as a hit record, an object or a distance. CastHits and CastDistance both go
 * through Cast, so origin, radius and direction agree between them. Boxes and casts use whichever
 * world is current, so a test that constructs a second World works in that one until it is
 * destroyed.
 */
#pragma once

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

namespace EngineTests {

// A world with the game's "Interactable" layer and helpers for placing colliders and casting the
// player's look-ahead sphere (radius 0.5 from the origin along +z).
class PhysicsScene : public ::testing::Test {
protected:
    static constexpr int kInteractable = 8;
    static constexpr float kRadius = 0.5f;
    static constexpr float kTolerance = 0.01f;

    // Layers are defined through a static call and not through the world, so TearDown has to undo
    // this.
    void SetUp() override { Engine::LayerMask::Define(kInteractable, "Interactable"); }
    void TearDown() override { Engine::LayerMask::ResetForTests(); }

    Engine::GameObject* Box(Engine::Vector3 position, Engine::Vector3 size = Engine::Vector3::one(), int layer = 0) {
        Engine::GameObject* go = Engine::GameObject::Create("Box");
        go->layer = layer;
        go->transform()->SetPosition(position);
        go->AddComponent<Engine::BoxCollider>(size);
        return go;
    }

    static bool Cast(Engine::RaycastHit& hit, int layerMask = Engine::LayerMask::DefaultRaycastLayers,
                     Engine::QueryTriggerInteraction triggers = Engine::QueryTriggerInteraction::UseGlobal) {
        return Engine::Physics::SphereCast(Engine::Vector3::zero(), kRadius, Engine::Vector3::forward(), hit,
                                           Engine::Physics::Infinity, layerMask, triggers);
    }
    // The object whose collider the look-ahead sphere hits first, or null.
    static Engine::GameObject* CastHits(
        int layerMask = Engine::LayerMask::DefaultRaycastLayers,
        Engine::QueryTriggerInteraction triggers = Engine::QueryTriggerInteraction::UseGlobal) {
        Engine::RaycastHit hit;
        return Cast(hit, layerMask, triggers) ? hit.collider->gameObject() : nullptr;
    }
    // A miss gives -1. A hit gives the travel of the sphere's centre: a face at z = 9 is reached
    // after 9 - 0.5 = 8.5.
    static float CastDistance() {
        Engine::RaycastHit hit;
        return Cast(hit) ? hit.distance : -1.0f;
    }

    Engine::World world;
};

// The tolerance holds for each component, not for the length of the difference.
inline void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace EngineTests
