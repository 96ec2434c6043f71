/*
 * Builds a scene with the level, the camera effects, twenty track pieces and the colour cycling,
 * lets it run for two seconds, then requires that four more seconds leave the allocation count
 * unchanged. The warm-up absorbs what is allocated once, such as buffers growing to their working
 * size.
 */
#include "support/AllocationProbe.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "world/CameraLookAhead.h"
#include "world/CameraShake.h"
#include "world/ColorsManager.h"
#include "world/LevelManager.h"
#include "world/ObstacleMoveToPosition.h"
#include "world/PositionInTunnel.h"
#include "world/Rotator.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Quillfen::Vorlane;

// Every track object and camera effect runs each frame; none of them may allocate once running.
TEST(TrackFrameAllocationTest, TrackObjectsAndCameraEffectsAllocateNothingPerFrame) {
    Engine::World world;
    Engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    Engine::GameObject* camera = Engine::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->SetPosition({0, -6, -2});
    camera->AddComponent<Engine::Camera>();
    camera->AddComponent<CameraLookAhead>();
    camera->AddComponent<CameraShake>()->Shake(0.5f);

    Engine::GameObject* block = Engine::GameObject::Create("Block");
    // The slabs look for an animator on their parent, so with this one their switching it on and
    // off is measured too.
    block->AddComponent<Engine::Animator>()->AddState("Rest");
    for (int i = 0; i < 20; ++i) {
        Engine::GameObject* go = Engine::GameObject::Create("Piece", block->transform());
        go->transform()->SetLocalPosition({1, 2, static_cast<float>(i)});
        go->AddComponent<PositionInTunnel>();
        go->AddComponent<Quillfen::Rotator>();
        auto* mover = go->AddComponent<ObstacleMoveToPosition>();
        mover->movingSpeed = 3;
        mover->endPos = {4, 0, 0};
        // Even pieces flip as slabs and odd ones glide, ten of each, so both paths of the mover
        // are measured.
        mover->isSlabVibrationMoving = i % 2 == 0;
    }
    auto* colors = Engine::GameObject::Create("Colors")->AddComponent<ColorsManager>();
    colors->colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    colors->obstaclesMaterial = {std::make_shared<Engine::Material>()};
    colors->tunnelMaterial = {std::make_shared<Engine::Material>()};

    for (int i = 0; i < 120; ++i) {
        // Moving the block each frame changes every piece's z, which forces the bend to be
        // recomputed instead of taken from the cache.
        block->transform()->SetPosition({0, 0, 100.0f - static_cast<float>(i)});
        world.Step(1.0f / 60);
    }
    const uint64_t before = AllocationProbe::Count();
    // At 60 frames per second this is 4 s, long enough for about two slab cycles of 2 s. The block
    // carries on from z -20, one unit past where the warm-up left it.
    for (int i = 0; i < 240; ++i) {
        block->transform()->SetPosition({0, 0, -20.0f - static_cast<float>(i)});
        world.Step(1.0f / 60);
    }
    EXPECT_EQ(AllocationProbe::Count(), before);
}
