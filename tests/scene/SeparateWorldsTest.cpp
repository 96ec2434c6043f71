#include "ads/MaxManager.h"
#include "audio/SoundManager.h"
#include "consent/PellumiGdprManager.h"
#include "consent/ThreadDispatcher.h"
#include "flow/GameManager.h"
#include "localization/LocalizationMaster.h"
#include "platform/core/World.h"
#include "platform/core/WorldSingleton.h"
#include "player/PickupFeedback.h"
#include "progression/GemsManager.h"
#include "progression/GiftsManager.h"
#include "progression/ProgressManager.h"
#include "progression/UpgradesManager.h"
#include "scene/GameBoot.h"
#include "services/NotificationsManager.h"
#include "services/ShareManager.h"
#include "world/LevelManager.h"

#include "SceneTestState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using PellumiStudio::PellumiLibs::GDPR::PellumiGdprManager;
using PellumiStudio::PellumiLibs::Utilities::ThreadDispatcher;
using Quillfen::SoundManager;
using Quillfen::Vorlane::GameBoot;
using Quillfen::Vorlane::GameManager;
using Quillfen::Vorlane::LevelManager;
using Quillfen::Vorlane::PickupFeedback;

constexpr float kFrame = 1.0f / 60;

// Every manager the game's scene keeps, through its static accessor.
const std::vector<std::pair<const char*, std::function<Engine::Component*()>>>& Managers() {
    static const std::vector<std::pair<const char*, std::function<Engine::Component*()>>> managers{
        {"GameManager", [] { return GameManager::instance(); }},
        {"LevelManager", [] { return LevelManager::instance(); }},
        {"MaxManager", [] { return MaxManager::instance(); }},
        {"ShareManager", [] { return ShareManager::instance(); }},
        {"SoundManager", [] { return SoundManager::soundMan(); }},
        {"GemsManager", [] { return GemsManager::instance(); }},
        {"UpgradesManager", [] { return UpgradesManager::instance(); }},
        {"ProgressManager", [] { return ProgressManager::instance(); }},
        {"GiftsManager", [] { return GiftsManager::instance(); }},
        {"NotificationsManager", [] { return NotificationsManager::instance(); }},
        {"LocalizationMaster", [] { return LocalizationMaster::Instance(); }},
        // Its own accessor makes one on demand; this reads without making.
        {"PellumiGdprManager", [] { return Engine::WorldSingleton<PellumiGdprManager>::Instance(); }},
        {"ThreadDispatcher", [] { return ThreadDispatcher::s_instance(); }},
        {"PickupFeedback", [] { return PickupFeedback::instance(); }},
    };
    return managers;
}

// The world of every manager the accessors answer with now; null for one that is missing.
std::vector<const Engine::World*> ManagersWorlds() {
    std::vector<const Engine::World*> worlds;
    for (const auto& [name, get] : Managers()) {
        const Engine::Component* manager = get();
        worlds.push_back(manager ? manager->gameObject()->world() : nullptr);
    }
    return worlds;
}

void ExpectAllIn(const std::vector<const Engine::World*>& worlds, const Engine::World* world, const char* when) {
    for (size_t i = 0; i < worlds.size(); ++i) EXPECT_EQ(worlds[i], world) << Managers()[i].first << " " << when;
}

// What a run leaves in its world beyond the managers: a revive used up, a video's kind.
void SpendTheRevive() {
    GameManager::canRevive(false);
    MaxManager::ShowRewardVideo(Quillfen::Vorlane::VideoReward::Gems, {});
}

void ExpectFreshRunState(const char* when) {
    EXPECT_TRUE(GameManager::canRevive()) << when;
    EXPECT_EQ(MaxManager::lastReward(), Quillfen::Vorlane::VideoReward::Revive) << when;
}

// Runs inside its own world's frame and records what that world's accessors answer there.
class Probe : public Engine::Component {
public:
    std::vector<const Engine::World*> worlds;
    bool canRevive = true;
    void Update() override {
        worlds = ManagersWorlds();
        canRevive = GameManager::canRevive();
    }
};

class SeparateWorldsTest : public ::testing::Test {
protected:
    void SetUp() override { SceneTests::SceneTestState::Fresh(); }
    void TearDown() override { SceneTests::SceneTestState::Restore(); }

    static void Boot(Engine::World& world) {
        GameBoot::Start(world);
        for (int i = 0; i < 3; ++i) world.Step(kFrame);
    }
};

// The game started again in a new world finds none of the last one's managers or run state.
TEST_F(SeparateWorldsTest, AGameStartedAfterAnotherStartsFromNothingOfIt) {
    std::vector<Engine::Ref<Engine::Component>> last;
    {
        Engine::World first;
        Boot(first);
        ExpectAllIn(ManagersWorlds(), &first, "in the first game");
        for (const auto& [name, get] : Managers()) last.emplace_back(get());
        SpendTheRevive();
    }
    for (const auto& [name, get] : Managers()) EXPECT_EQ(get(), nullptr) << name << " with no game running";

    Engine::World second;
    ExpectFreshRunState("in a new world");
    Boot(second);
    ExpectAllIn(ManagersWorlds(), &second, "in the second game");
    for (const Engine::Ref<Engine::Component>& manager : last) EXPECT_FALSE(manager);
}

// Two games alive at once: each world's frame sees its own managers and run state, and between frames
// the current world's answer.
TEST_F(SeparateWorldsTest, TwoGamesAliveAtOnceKeepTheirOwnManagers) {
    auto older = std::make_unique<Engine::World>();
    Boot(*older);
    SpendTheRevive();
    Probe* probe = older->CreateGameObject("Probe")->AddComponent<Probe>();
    {
        Engine::World newer;
        ExpectFreshRunState("in a second world");
        Boot(newer);
        ExpectAllIn(ManagersWorlds(), &newer, "between frames, the newer world current");
        ExpectFreshRunState("in the second game");

        older->Step(kFrame);
        ExpectAllIn(probe->worlds, older.get(), "in the older world's frame");
        EXPECT_FALSE(probe->canRevive) << "the older game's revive stays spent";
        ExpectFreshRunState("after the older world's frame");
    }
    ExpectAllIn(ManagersWorlds(), older.get(), "once the newer world ended");
    EXPECT_FALSE(GameManager::canRevive());
    EXPECT_EQ(MaxManager::lastReward(), Quillfen::Vorlane::VideoReward::Gems);
}

}  // namespace
