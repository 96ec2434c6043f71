#pragma once

#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/LogCapture.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/TempDir.h"
#include "platform/physics/LayerMask.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "player/PlayerControl.h"
#include "support/LocalizationAssets.h"
#include "ui/InfoPopup.h"
#include "world/CameraLookAhead.h"
#include "world/GameLayers.h"
#include "world/LevelManager.h"

#include <gtest/gtest.h>

// The few objects the track objects talk to: a scroller without sections, the vehicle on its pivot,
// the main camera with its look-ahead, the info popup and a game manager. Each piece can be left out.
namespace TrackTests {

using namespace Quillfen::Vorlane;

constexpr float kFrame = 1.0f / 60;

struct TrackSceneParts {
    bool scroller = true;
    bool player = true;
    bool camera = true;
    bool lookAhead = true;
};

class TrackTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::PlayerPrefs::DeleteAll();
        Engine::Random::InitState(4242);
        Engine::Application::SetMobilePlatform(false);
        GameLayers::Define();
        assets.Write("levels.txt", "1|1,1");
        CopyLocalizationTables(assets.Path());
        Engine::Paths::SetAssetsDirectory(assets.Path());
    }
    void TearDown() override {
        Engine::Paths::SetAssetsDirectory({});
        Engine::LayerMask::ResetForTests();
        Engine::Application::ResetForTests();
        Engine::PlayerPrefs::DeleteAll();
    }

    // Creates the scene's objects and runs their first frame: the game manager enters the menus.
    void Build(TrackSceneParts parts = {}) {
        if (parts.scroller) scroller = Engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        if (parts.player) {
            Engine::GameObject* root = Engine::GameObject::Create("PlayerRoot");
            Engine::GameObject* vehicle = Engine::GameObject::Create("Player", root->transform());
            vehicle->transform()->SetLocalPosition({0, -8, 0});
            player = vehicle->AddComponent<PlayerControl>();
        }
        if (parts.camera) {
            Engine::GameObject* camera = Engine::GameObject::Create("Main Camera");
            camera->tag = "MainCamera";
            camera->transform()->SetPosition({0, -6, -2});
            camera->AddComponent<Engine::Camera>();
            if (parts.lookAhead) lookAhead = camera->AddComponent<CameraLookAhead>();
        }
        Engine::GameObject* popup = Engine::GameObject::Create("InfoPopup");
        popup->AddComponent<Engine::CanvasGroup>();
        message = Engine::GameObject::Create("Message", popup->transform())->AddComponent<Engine::Text>();
        infoPopup = popup->AddComponent<InfoPopup>();
        manager = Engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        world.Step(kFrame);
    }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    // The run's state without going through the menus and the fader.
    void SetState(GameState state) { manager->state = state; }

    // Adds a component to a fresh object the way a block template's copy gets it: configured first,
    // created when the object becomes active.
    template <typename T, typename Configure>
    T* Create(const char* name, Configure configure, Engine::Transform* parent = nullptr) {
        Engine::GameObject* go = Engine::GameObject::Create(name, parent);
        go->SetActive(false);
        T* component = go->AddComponent<T>();
        configure(*component);
        go->SetActive(true);
        return component;
    }

    EngineTests::TempDir assets;
    Engine::LogCapture log;
    Engine::World world;
    LevelManager* scroller = nullptr;
    PlayerControl* player = nullptr;
    CameraLookAhead* lookAhead = nullptr;
    InfoPopup* infoPopup = nullptr;
    Engine::Text* message = nullptr;
    GameManager* manager = nullptr;
};

}  // namespace TrackTests
