#include "app/Autopilot.h"

#include "localization/LocalizationMaster.h"
#include "platform/input/Input.h"
#include "platform/io/LogCapture.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Button.h"
#include "progression/GemsManager.h"
#include "progression/PlayerPrefsG.h"
#include "progression/UpgradeButton.h"
#include "progression/UpgradesManager.h"
#include "scene/UiKit.h"
#include "support/AllocationProbe.h"
#include "world/Level.h"
#include "world/LevelEnd.h"
#include "world/SectionBreak.h"
#include "world/SwitchInsideOutside.h"
#include "world/TunnelTestScene.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

// The autopilot on a small tunnel with the real scroller, sections, player, game manager and the
// game's screens, whose buttons it taps: the played sections' middle blocks each hold a ring of
// obstacles around the vehicle's circle with one gap, so that only steering gets the vehicle through.
namespace TunnelTests {
namespace {

using Headless::Autopilot;
using Headless::RunMode;

class AutopilotTest : public TunnelTest {
protected:
    Engine::GameObject* Template(const char* name) const {
        return scene.templates->transform()->Find(name)->gameObject();
    }
    // Boxes every 10 degrees on the vehicle's circle at `z`, leaving a gap of 100 degrees at `gap`
    // (degrees from the bottom of the tube, counter-clockwise seen from behind).
    void Ring(const char* block, float z, float gap) const {
        for (int a = 0; a < 360; a += 10) {
            const float d = std::abs(std::remainder(static_cast<float>(a) - gap, 360.0f));
            if (d < 50) continue;
            const float rad = (static_cast<float>(a) - 90) * Engine::Mathf::Deg2Rad;
            Engine::GameObject* go = Engine::GameObject::Create("Obstacle", Template(block)->transform());
            go->transform()->SetLocalPosition({kPlayerRadius * std::cos(rad), kPlayerRadius * std::sin(rad), z});
            go->transform()->SetLocalEulerAngles({0, 0, static_cast<float>(a) - 90});
            go->AddComponent<Engine::BoxCollider>(Engine::Vector3{3, 1.6f, 2});
        }
    }
    void UseRealBreak(const char* lastBlock) {
        Engine::GameObject* collectable = Template(lastBlock)->transform()->Find("Collectable")->gameObject();
        Engine::Destroy(collectable->GetComponent<TestBreak>());
        collectable->AddComponent<SectionBreak>()->increaseFactor = 1.1f;
    }
    void AddSwitch(const char* firstBlock, bool inside) {
        Engine::GameObject* go = Engine::GameObject::Create("Switch", Template(firstBlock)->transform());
        go->AddComponent<SwitchInsideOutside>()->insideTunnel = inside;
    }
    // A coins upgrade at the foot of the main menu, made and bound as the menu's own buttons are.
    void AddCoinsUpgrade() {
        Engine::Transform* menu = Engine::GameObject::Find("Canvas")->transform()->Find("MainMenu");
        Engine::Button* button = UiKit::MakeButton(menu, {"CoinsUpgrade", ""}, {-350, -870}, {300, 120});
        auto* upgrade = button->gameObject()->AddComponent<UpgradeButton>();
        upgrade->type = UpgradeType::Coins;
        upgrade->coinsText = UiKit::ButtonLabel(button);
        UiKit::OnClick(button, upgrade, &UpgradeButton::Upgrade);
    }
    Engine::Button* MenuButton(const char* path) const {
        return Engine::GameObject::Find("Canvas")->transform()->Find(path)->gameObject()->GetComponent<Engine::Button>();
    }

    void BuildTrack(const std::function<void()>& extra = {}) {
        // The game's texts, for the messages of the level's end and of a new record.
        for (const char* name : {"localization/en.json", "localization/fr.json", "localization/ar.json"}) {
            std::ifstream in(std::filesystem::path(VORLANE_ASSETS_DIR) / name);
            assets.Write(name, std::string(std::istreambuf_iterator<char>(in), {}));
        }
        BuildScene([this, &extra] {
            // The screens whose buttons it taps, and what they pay and show.
            Engine::GameObject::Create("LocalizationMaster")->AddComponent<LocalizationMaster>();
            Engine::GameObject::Create("GemsManager")->AddComponent<GemsManager>();
            Engine::GameObject::Create("UpgradesManager")->AddComponent<UpgradesManager>();
            AddMenus();
            UseRealBreak("Inside1Last");
            UseRealBreak("SectionOut1Last");
            AddSwitch("Inside1First", true);
            AddSwitch("SectionOut1First", false);
            AddCollectable<LevelEnd>(Template("AfterPlanBlock")->GetComponent<LevelBlock>(), 25);
            // The blocks keep their turn, so that every pair of rings in a row leaves time to turn from
            // one gap to the next; outside, the first ring also leaves time after the switch of sides.
            for (LevelSection* section : scene.sections) section->randomiseRotation = false;
            Ring("Inside1Mid90", 45, 60);
            Ring("Inside1Mid110", 55, -90);
            Ring("SectionOut1Mid90", 80, 180);
            Ring("SectionOut1Mid110", 100, 60);
            if (extra) extra();
        });
    }

    // Plays until `done` or `seconds` of real time; counts final crashes (each is a new crash).
    template <typename Done>
    int Play(Autopilot& pilot, double seconds, Done done) {
        int crashes = 0;
        bool wasCrashed = false;
        for (double t = 0; t < seconds && !done(); t += kFrame) {
            pilot.BeforeFrame(kFrame);
            world.Step(kFrame);
            if (scene.player->crashed && !wasCrashed) ++crashes;
            wasCrashed = scene.player->crashed;
        }
        return crashes;
    }

    Engine::LogCapture log;
};

}  // namespace

TEST_F(AutopilotTest, AtFullSkillItStartsALevelThreadsEveryGapWinsAndGoesOnToTheNextLevel) {
    BuildTrack();
    Autopilot pilot({1, RunMode::Level, 7});
    ASSERT_EQ(GameManager::CurrentState(), GameState::InMenus);

    int wins = 0;
    GameState last = GameState::InMenus;
    float steered = 0;
    const int crashes = Play(pilot, 240, [&] {
        const GameState now = GameManager::CurrentState();
        if (now == GameState::Win && last != GameState::Win) ++wins;
        last = now;
        steered = std::max(steered, std::abs(Engine::Input::GetAxis("Horizontal")));
        return wins == 2;
    });

    EXPECT_EQ(crashes, 0);
    EXPECT_EQ(wins, 2);
    EXPECT_EQ(Level::CurrentLevel(), 3) << "the win went on to the next level";
    EXPECT_GT(steered, 0.5f) << "it steered through the keyboard axis";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

// It plays through the screens' buttons and nothing else: unbound, the start button starts nothing; a
// tap on it reaches whatever it is bound to, once.
TEST_F(AutopilotTest, ItStartsARunOnlyByTappingTheStartButton) {
    BuildTrack();
    Engine::Button* play = MenuButton("MainMenu/Panel/LevelMode/PlayButton");
    play->onClick.Clear();
    Autopilot pilot({1, RunMode::Level, 7});
    Play(pilot, 10, [] { return false; });
    EXPECT_EQ(GameManager::CurrentState(), GameState::InMenus);

    int taps = 0;
    const Engine::Subscription counted = play->onClick.Subscribe([&] { ++taps; });
    Play(pilot, 3, [] { return false; });
    EXPECT_EQ(taps, 1);
}

TEST_F(AutopilotTest, WithCoinsItBuysTheUpgradeOnTheMenusButtonBeforeItPlays) {
    PlayerPrefsG::SetInt(GemsManager::COINS_KEY, 1500);
    BuildTrack([this] { AddCoinsUpgrade(); });
    Autopilot pilot({1, RunMode::Level, 7, true});
    Play(pilot, 30, [] { return GameManager::CurrentState() == GameState::Playing; });
    EXPECT_EQ(GameManager::CurrentState(), GameState::Playing);
    EXPECT_GE(UpgradesManager::CoinsLevel(), 2);
    EXPECT_LT(GemsManager::Coins(), UpgradesManager::PriceToUpgradeCoinsLevel(-1)) << "it bought all it could pay for";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(AutopilotTest, TheRingsStopAVehicleThatDoesNotSteer) {
    BuildTrack();
    StartRun(false);
    for (int i = 0; i < 120 && GameManager::CurrentState() != GameState::Playing; ++i) world.Step(kFrame);  // the fader
    ASSERT_EQ(GameManager::CurrentState(), GameState::Playing);
    for (int i = 0; i < 60 * 60 && GameManager::CurrentState() == GameState::Playing; ++i) world.Step(kFrame);
    EXPECT_EQ(GameManager::CurrentState(), GameState::Dead);
}

TEST_F(AutopilotTest, AtLowSkillItCrashesAndStartsAgainAfterTheGameOver) {
    BuildTrack();
    Autopilot pilot({0, RunMode::Level, 3});
    int restarts = 0;
    GameState last = GameState::InMenus;
    const int crashes = Play(pilot, 600, [&] {
        const GameState now = GameManager::CurrentState();
        if (now == GameState::Playing && last == GameState::Dead) ++restarts;
        last = now;
        return restarts == 1;
    });
    EXPECT_GE(crashes, 1);
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(Level::IsPlayingLevelMode()) << "the same mode again";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(AutopilotTest, MixedModeTakesLevelAndEndlessRunsInTurn) {
    BuildTrack();
    Autopilot pilot({0, RunMode::Mixed, 5});
    std::vector<bool> endless;
    GameState last = GameState::InMenus;
    Play(pilot, 300, [&] {
        const GameState now = GameManager::CurrentState();
        if (now == GameState::Playing && last != GameState::Playing) endless.push_back(!Level::IsPlayingLevelMode());
        last = now;
        return endless.size() == 2;
    });
    EXPECT_EQ(endless, (std::vector<bool>{false, true}));
}

TEST_F(AutopilotTest, SteeringARunAllocatesNothing) {
    BuildTrack();
    Autopilot pilot({0.5f, RunMode::Level, 1});
    Play(pilot, 30, [] { return GameManager::CurrentState() == GameState::Playing; });
    Play(pilot, 2, [] { return false; });  // past the first look at the whole tube
    ASSERT_EQ(GameManager::CurrentState(), GameState::Playing);

    uint64_t allocations = 0;
    for (int i = 0; i < 120; ++i) {
        const uint64_t before = AllocationProbe::Count();
        pilot.BeforeFrame(kFrame);
        allocations += AllocationProbe::Count() - before;
        world.Step(kFrame);
    }
    EXPECT_EQ(allocations, 0u);
}

}  // namespace TunnelTests
