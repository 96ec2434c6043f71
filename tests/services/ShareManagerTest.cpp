/*
 * Checks the single-instance rule of ShareManager: the first live component stays the instance
 * across scene loads, later ones go away with their objects, and the end of the world clears it.
 * The static share calls must work with and without an instance.
 */
#include "services/ShareManager.h"

#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

int Objects(const Engine::World& world, const char* name) {
    return static_cast<int>(std::count_if(world.objects().begin(), world.objects().end(),
                                          [&](const auto& o) { return o->name == name; }));
}

TEST(ShareManagerTest, OneLiveInstanceSurvivesSceneLoadsAndDuplicatesRemoveThemselves) {
    Engine::World world;
    ShareManager::ShareScore(120);  // no instance yet: nothing to call
    ShareManager::ShareApp();

    auto* first = Engine::GameObject::Create("ShareManager")->AddComponent<ShareManager>();
    Engine::GameObject::Create("ShareManager")->AddComponent<ShareManager>();
    // The duplicate's object is counted only after a frame, which gives it time to go.
    world.Step(1.0f / 60);
    EXPECT_EQ(ShareManager::instance(), first);
    EXPECT_EQ(Objects(world, "ShareManager"), 1);

    // The loaded scene brings its own copy, and the older instance must win over it.
    world.LoadScene([] { Engine::GameObject::Create("ShareManager")->AddComponent<ShareManager>(); });
    world.Step(1.0f / 60);
    EXPECT_EQ(ShareManager::instance(), first);
    EXPECT_EQ(Objects(world, "ShareManager"), 1);
    ShareManager::ShareScore(120);
    ShareManager::ShareApp();
    EXPECT_FALSE(first->isProcessing);
}

TEST(ShareManagerTest, TheInstanceIsForgottenWithItsWorld) {
    {
        Engine::World world;
        Engine::GameObject::Create("ShareManager")->AddComponent<ShareManager>();
        ASSERT_TRUE(ShareManager::instance());
    }
    // A pointer kept past its world would dangle and keep the fresh component below from becoming
    // the instance.
    EXPECT_FALSE(ShareManager::instance());
    Engine::World next;
    auto* fresh = Engine::GameObject::Create("ShareManager")->AddComponent<ShareManager>();
    EXPECT_EQ(ShareManager::instance(), fresh);
}

}  // namespace
