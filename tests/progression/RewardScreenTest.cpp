/*
 * Checks the two ways a reward screen goes away: after six seconds of game time, or in the next
 * frame once the game manager's state is Playing. Frames of 0.25 s are used because they add up
 * exactly in floating point.
 */
#include "progression/RewardScreen.h"

#include "flow/GameManager.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

using Engine::GameObject;

TEST(RewardScreenTest, TheScreenGoesAfterSixSecondsOfGameTime) {
    Engine::World world;
    GameObject::Create("RewardScreen")->AddComponent<RewardScreen>();
    // Counted from its start, in the first frame at 0.25 s.
    for (int i = 0; i < 24; ++i) world.Step(0.25f);
    // After 24 frames the clock shows 6 s, but just 5.75 s have passed since the screen started.
    EXPECT_NE(GameObject::Find("RewardScreen"), nullptr);
    world.Step(0.25f);
    EXPECT_EQ(GameObject::Find("RewardScreen"), nullptr);
}

TEST(RewardScreenTest, TheScreenGoesAtOnceWhileARunIsPlayed) {
    Engine::World world;
    auto* manager = GameObject::Create("GameManager")->AddComponent<Quillfen::Vorlane::GameManager>();
    GameObject::Create("RewardScreen")->AddComponent<RewardScreen>();
    world.Step(0.25f);
    EXPECT_NE(GameObject::Find("RewardScreen"), nullptr);  // in the menus it stays
    manager->state = Quillfen::Vorlane::GameState::Playing;
    world.Step(0.25f);
    EXPECT_EQ(GameObject::Find("RewardScreen"), nullptr);
}
