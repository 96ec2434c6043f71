#pragma once

#include "scene/GameBoot.h"

#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"
#include "platform/io/LogCapture.h"
#include "platform/ui/Button.h"

#include "SceneTestState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace SceneTests {

// The game's scene loaded as the game loads it, on a desktop, with fresh saved data; its log is
// captured from the load on.
class GameSceneFixture : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Quillfen::Vorlane::GameBoot::Start(world);
        world.Step(kFrame);
        game = Quillfen::Vorlane::GameManager::instance();
        ASSERT_NE(game, nullptr);
    }

    // A player's press of the button at `path` under the canvas; it must be there and take presses.
    void Press(const std::string& path) {
        Engine::GameObject* canvas = Engine::GameObject::Find("Canvas");
        Engine::Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
        ASSERT_NE(t, nullptr) << path;
        auto* button = t->gameObject()->GetComponent<Engine::Button>();
        ASSERT_TRUE(button && button->IsInteractable()) << path;
        button->Press();
    }
    // The back key, pressed for a frame and let go.
    void PressBack() {
        auto& input = world.Get<Engine::InputState>();
        input.PressKey(Engine::KeyCode::Escape);
        world.Step(kFrame);
        input.ReleaseKey(Engine::KeyCode::Escape);
        world.Step(kFrame);
    }

    Engine::LogCapture log;
    Quillfen::Vorlane::GameManager* game = nullptr;
};

}  // namespace SceneTests
