/*
 * Calls the level end's collection handler directly in a built track scene, once during a run and
 * once in each of four other states. The first call must win the game and advance the level; the
 * others must leave both as they were.
 */
#include "world/LevelEnd.h"

#include "TrackTestScene.h"
#include "world/Level.h"

using namespace TrackTests;

namespace {

class LevelEndTest : public TrackTest {};

}  // namespace

TEST_F(LevelEndTest, MetDuringARunItWinsTheLevel) {
    Build();
    SetState(GameState::Playing);
    ASSERT_EQ(Level::CurrentLevel(), 1);
    LevelEnd* end = Create<LevelEnd>("LevelEnd", [](LevelEnd&) {});
    end->OnCollected();
    EXPECT_EQ(GameManager::CurrentState(), GameState::Win);
    EXPECT_EQ(Level::CurrentLevel(), 2);
    EXPECT_TRUE(manager->IsInvoking("OnEnterStateWin"));
}

TEST_F(LevelEndTest, MetOutsideARunItDoesNothingButIsStillRemoved) {
    Build();
    for (GameState state : {GameState::InMenus, GameState::Paused, GameState::Dead, GameState::Win}) {
        SetState(state);
        LevelEnd* end = Create<LevelEnd>("LevelEnd", [](LevelEnd&) {});
        Engine::GameObject* object = end->gameObject();
        end->OnCollected();
        EXPECT_EQ(GameManager::CurrentState(), state);
        EXPECT_EQ(Level::CurrentLevel(), 1);
        EXPECT_FALSE(manager->IsInvoking("OnEnterStateWin"));
        // Removal is looked for only after a frame, and through the object, since `end` may be
        // dangling by then.
        Frames(1);
        EXPECT_EQ(object->GetComponent<LevelEnd>(), nullptr) << static_cast<int>(state);
    }
}
