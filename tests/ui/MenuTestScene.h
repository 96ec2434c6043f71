#pragma once

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/MenuScreen.h"
#include "ui/MenuSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace MenuTestScene {

using Quillfen::Vorlane::MenuScreen;
using Quillfen::Vorlane::MenuSystem;
using Quillfen::Vorlane::TransitionDirection;

// A screen that records the transitions asked of it, in order.
class RecordingScreen : public MenuScreen {
public:
    struct Call {
        std::string what;
        float fade;
        TransitionDirection direction;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;

    void Show(float fade, TransitionDirection direction, Quillfen::SimpleTween::Callback callback) override {
        calls.push_back({"Show", fade, direction});
        MenuScreen::Show(fade, direction, std::move(callback));
    }
    void Hide(float fade, TransitionDirection direction, Quillfen::SimpleTween::Callback callback) override {
        calls.push_back({"Hide", fade, direction});
        MenuScreen::Hide(fade, direction, std::move(callback));
    }

    float alpha() const { return CanvasGroup()->alpha; }
    bool active() const { return gameObject()->activeSelf(); }
    Engine::Transform* panel() const { return transform()->Find("Panel"); }
};

// Screens are plain objects here (no layout): a CanvasGroup, a "Panel" child, the screen component.
class Fixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 64;  // exact in binary, so a 0.5 s fade takes exactly 32 frames

    Engine::World world;

    static RecordingScreen* MakeScreen(const std::string& name, bool withPanel = true) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->AddComponent<Engine::CanvasGroup>();
        if (withPanel) Engine::GameObject::Create("Panel", go->transform());
        return go->AddComponent<RecordingScreen>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kDt);
    }
    // Real seconds stepped until `done` holds (at most `limit` seconds); -1 if it never does.
    double SecondsUntil(const std::function<bool()>& done, double limit = 10) {
        const double start = Engine::Time::unscaledTime();
        while (!done()) {
            if (Engine::Time::unscaledTime() - start > limit) return -1;
            world.Step(kDt);
        }
        return Engine::Time::unscaledTime() - start;
    }
};

}  // namespace MenuTestScene
