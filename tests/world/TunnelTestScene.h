#pragma once

#include <filesystem>

#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Settings.h"
#include "platform/io/TempDir.h"
#include "support/IconAssets.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "player/PlayerControl.h"
#include "progression/ProgressManager.h"
#include "scene/MenuBindings.h"
#include "scene/MenuSceneBuilder.h"
#include "player/Interactable.h"
#include "world/LevelBlock.h"
#include "world/LevelManager.h"
#include "world/LevelSection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A small tunnel for the world, player and flow tests: a scroller with five sections (idle, start,
// after-plan, one inside section and "SectionOut1"), block templates made of box meshes, a player on
// its pivot, a main camera that records shakes and a game manager.
namespace TunnelTests {

using namespace Quillfen::Vorlane;

constexpr int kInteractableLayer = 8;
constexpr float kPlayerRadius = 8;

inline std::shared_ptr<Engine::Mesh> BoxMesh(Engine::Vector3 size, Engine::Vector3 center) {
    auto mesh = std::make_shared<Engine::Mesh>();
    for (int i = 0; i < 8; ++i)
        mesh->vertices.push_back(center + Engine::Vector3{(i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y,
                                                          (i & 4 ? 0.5f : -0.5f) * size.z});
    mesh->RecalculateBounds();
    return mesh;
}

// Stands in for the section break: holds generation from its creation during a run until collected.
class TestBreak : public Interactable {
public:
    static inline int collected = 0;
    void Awake() override {
        if (GameManager::CurrentState() == GameState::Playing) GameManager::LevelManager()->EnableGeneration(false);
    }
    void Apply() override {
        ++collected;
        GameManager::LevelManager()->EnableGeneration(true);
    }
    ENGINE_FIELDS(TestBreak, Interactable);
};

// Counts what the track object meets; acts like any collectable.
class TestPickup : public Interactable {
public:
    static inline int collected = 0;
    void Apply() override { ++collected; }
    ENGINE_FIELDS(TestPickup, Interactable);
};

class ShakeProbe : public Engine::Component {
public:
    std::vector<float> shakes;
    ShakeProbe() { Message("Shake", &ShakeProbe::Shake); }
    void Shake(float amount) { shakes.push_back(amount); }
};

struct Scene {
    GameManager* manager = nullptr;
    LevelManager* scroller = nullptr;
    PlayerControl* player = nullptr;
    ShakeProbe* camera = nullptr;
    Engine::GameObject* templates = nullptr;
    std::vector<LevelSection*> sections;
};

class TunnelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::PlayerPrefs::DeleteAll();
        Engine::Random::InitState(20240611);
        Engine::LayerMask::Define(kInteractableLayer, "Interactable");
        Engine::Application::SetMobilePlatform(false);
        TestBreak::collected = 0;
        TestPickup::collected = 0;
        SetLevels("1|1,1");
        // The shipped build settings, so that whatever reads them sees the game's values.
        std::filesystem::copy_file(std::filesystem::path(VORLANE_ASSETS_DIR) / "settings.json",
                                   assets.Path() / "settings.json", std::filesystem::copy_options::overwrite_existing);
        CopyIcons(assets.Path());
        Engine::Paths::SetAssetsDirectory(assets.Path());
        Engine::Settings::Reload();
    }
    void TearDown() override {
        Engine::Paths::SetAssetsDirectory({});
        Engine::Settings::Reload();
        Engine::LayerMask::ResetForTests();
        Engine::Application::ResetForTests();
        Engine::PlayerPrefs::DeleteAll();
    }

    void SetLevels(const std::string& text) { assets.Write("levels.txt", text); }

    // A block template of `length` along z (its mesh from z 0 to `length`), kept under the inactive
    // templates holder.
    LevelBlock* Block(const std::string& name, float length) {
        Engine::GameObject* go = Engine::GameObject::Create(name, scene.templates->transform());
        go->AddComponent<Engine::MeshFilter>()->sharedMesh = BoxMesh({16, 16, length}, {0, 0, length / 2});
        LevelBlock* block = go->AddComponent<LevelBlock>();
        block->length = 1;  // measured when the section prepares it
        return block;
    }
    // An obstacle in the vehicle's path (below the axis) at `z` within the block.
    static Engine::GameObject* AddObstacle(LevelBlock* block, float z) {
        Engine::GameObject* go = Engine::GameObject::Create("Obstacle", block->transform());
        go->transform()->SetLocalPosition({0, -kPlayerRadius, z});
        go->AddComponent<Engine::BoxCollider>(Engine::Vector3{4, 4, 1});
        return go;
    }
    template <typename T>
    static Engine::GameObject* AddCollectable(LevelBlock* block, float z) {
        Engine::GameObject* go = Engine::GameObject::Create("Collectable", block->transform());
        go->layer = kInteractableLayer;
        go->transform()->SetLocalPosition({0, 0, z});
        go->AddComponent<Engine::BoxCollider>(Engine::Vector3{40, 40, 1});
        go->AddComponent<T>();
        return go;
    }
    LevelSection* Section(const std::string& name, std::vector<LevelBlock*> middles, LevelBlock* first = nullptr,
                          LevelBlock* last = nullptr, float length = 3) {
        Engine::GameObject* go = Engine::GameObject::Create(name, scene.scroller->transform());
        LevelSection* section = go->AddComponent<LevelSection>();
        section->sectionLength = length;
        for (LevelBlock* b : middles) section->blocks.emplace_back(b);
        section->firstBlock = first;
        section->lastBlock = last;
        scene.sections.push_back(section);
        return section;
    }
    // A played section: a first block, two middles longer than the average block (so every middle
    // generated makes the section's estimate grow), and a last block whose break sits 40 units in.
    LevelSection* PlayedSection(const std::string& name) {
        LevelBlock* last = Block(name + "Last", 50);
        AddCollectable<TestBreak>(last, 40);
        return Section(name, {Block(name + "Mid90", 90), Block(name + "Mid110", 110)}, Block(name + "First", 50), last, 4);
    }

    // Builds the standard scene; `extra` may add or change things before the components are created.
    void BuildScene(const std::function<void()>& extra = {}, float firstFrame = kFrame) {
        world.LoadScene([&] {
            scene = {};
            scene.templates = Engine::GameObject::Create("Templates");
            scene.templates->SetActive(false);
            Engine::GameObject* scroller = Engine::GameObject::Create("LevelManager");
            scene.scroller = scroller->AddComponent<LevelManager>();
            scene.scroller->tunnelLength = 200;
            Section("Idle", {Block("IdleBlock", 50)}, nullptr, nullptr, 10);
            Section("Start", {Block("StartBlock", 50)}, nullptr, nullptr, 2);
            Section("AfterPlan", {Block("AfterPlanBlock", 50)}, nullptr, nullptr, 2);
            PlayedSection("Inside1");
            PlayedSection("SectionOut1");

            Engine::GameObject* root = Engine::GameObject::Create("PlayerRoot");
            Engine::GameObject* vehicle = Engine::GameObject::Create("Player", root->transform());
            vehicle->transform()->SetLocalPosition({0, -kPlayerRadius, 0});
            scene.player = vehicle->AddComponent<PlayerControl>();

            Engine::GameObject* camera = Engine::GameObject::Create("Main Camera");
            camera->tag = "MainCamera";
            camera->transform()->SetPosition({0, 0, -10});
            camera->AddComponent<Engine::Camera>();
            scene.camera = camera->AddComponent<ShakeProbe>();

            Engine::GameObject::Create("ProgressManager")->AddComponent<ProgressManager>();
            scene.manager = Engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
            if (extra) extra();
        });
        world.Step(firstFrame);  // starts: the scroller first, then the game manager enters the menus
    }

    // The game's screens, info popup and fader, their buttons bound to the game manager as the game's
    // scene binds them; call from BuildScene's `extra`.
    void AddMenus() {
        Engine::Transform* canvas = MenuSceneBuilder::BuildCanvas()->transform();
        const MenuParts menus = MenuSceneBuilder::BuildMenus(canvas);
        MenuSceneBuilder::BuildInfoPopup(canvas);
        MenuSceneBuilder::BuildScreenFade(canvas);
        MenuBindings::Bind(menus, scene.manager);
    }

    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }

    // Starts a run the way the main menu does, after its fade.
    void StartRun(bool endless) {
        if (endless)
            scene.manager->OnStartEndlessGamePressed();
        else
            scene.manager->OnStartLevelPressed();
    }

    static constexpr float kFrame = 1.0f / 60;

    EngineTests::TempDir assets;
    Engine::World world;
    Scene scene;
};

}  // namespace TunnelTests
