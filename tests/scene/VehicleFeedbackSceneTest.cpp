#include "scene/GameBoot.h"

#include "support/AllocationProbe.h"

#include "audio/SoundManager.h"
#include "flow/GameManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"
#include "platform/io/LogCapture.h"
#include "platform/io/WallClock.h"
#include "platform/math/Color.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Shader.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "player/PickupFeedback.h"
#include "player/PlayerControl.h"
#include "progression/GemsManager.h"
#include "world/CameraShake.h"
#include "world/ColorsManager.h"
#include "world/LevelManager.h"
#include "world/SkyColors.h"

#include "SceneTestState.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Quillfen::Vorlane;

namespace {


float Hue(Engine::Color c) {
    float h = 0, s = 0, v = 0;
    Engine::Color::RGBToHSV(c, h, s, v);
    return h;
}

Engine::Color SkyGlobal(const char* name) {
    const Engine::Vector4 v = Engine::Shader::GetGlobalVector(name);
    return {v.x, v.y, v.z, v.w};
}

// The game's scene on a desktop with fresh saved data and a frozen clock, driven through its own
// buttons; what is checked is what shows on the vehicle and what it sounds.
class VehicleFeedbackSceneTest : public SceneTests::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        GameBoot::Start(world);
        Frames(90);  // the fader uncovers the main menu
        player = GameManager::Player();
        canvas = Engine::GameObject::Find("Canvas")->transform();
        vehicle = player->transform();
        ASSERT_TRUE(player && canvas);
    }
    void TearDown() override {
        Engine::AudioListener::SetVolume(1);
        SceneTest::TearDown();
    }

    void Press(const char* path) {
        Engine::Transform* t = canvas->Find(path);
        ASSERT_NE(t, nullptr) << path;
        auto* button = t->gameObject()->GetComponent<Engine::Button>();
        ASSERT_TRUE(button && button->IsInteractable()) << path;
        button->Press();
    }
    void PressBack() {
        world.Get<Engine::InputState>().PressKey(Engine::KeyCode::Escape);
        world.Step(kFrame);
        world.Get<Engine::InputState>().ReleaseKey(Engine::KeyCode::Escape);
        world.Step(kFrame);
    }
    void StartLevel() {
        Press("MainMenu/Panel/LevelMode/PlayButton");
        ASSERT_TRUE(RunUntil([] { return GameManager::CurrentState() == GameState::Playing; }, 3));
    }
    Engine::GameObject* Part(const char* path) const {
        Engine::Transform* t = vehicle->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    int Sparks() const { return Part("Sparks")->GetComponent<Engine::ParticleSystem>()->particleCount(); }
    static float MeanDistance(const std::vector<Engine::Vector3>& a, const std::vector<Engine::Vector3>& b) {
        float sum = 0;
        for (size_t i = 0; i < a.size(); ++i) sum += Engine::Vector3::Distance(a[i], b[i]);
        return sum / static_cast<float>(a.size());
    }
    std::vector<Engine::Vector3> DebrisPositions() const {
        std::vector<Engine::Vector3> out;
        for (const Engine::Transform* piece : Part("Debris")->transform()->children()) out.push_back(piece->localPosition());
        return out;
    }
    // Drives the run past the distance that earns a revive, then lets the vehicle run into the next
    // obstacle in its way.
    void CrashAfterReviveDistance() {
        player->isInvincible = true;
        ASSERT_TRUE(RunUntil([] { return GameManager::LevelManager()->TotalDistance() > 520; }, 60));
        player->isInvincible = false;
        ASSERT_TRUE(RunUntil([this] { return player->crashed; }, 60));
    }

    Engine::LogCapture log;
    PlayerControl* player = nullptr;
    Engine::Transform* canvas = nullptr;
    Engine::Transform* vehicle = nullptr;
};

}  // namespace

// A crash wrecks the craft: the model gives way to its parts flying apart in a burst of sparks, the
// camera shakes, the screen flashes bright and the explosion sounds; the parts settle and vanish, and
// the next run brings the craft back whole.
TEST_F(VehicleFeedbackSceneTest, ACrashBreaksTheCraftApartAndTheNextRunBringsItBack) {
    EXPECT_TRUE(Part("Model")->activeSelf());
    EXPECT_FALSE(Part("Debris")->activeSelf());
    StartLevel();
    ASSERT_TRUE(RunUntil([this] { return player->crashed; }, 60));
    world.Step(kFrame);

    EXPECT_FALSE(Part("Model")->activeSelf()) << "no craft left standing in what it hit";
    EXPECT_TRUE(Part("Debris")->activeSelf());
    EXPECT_GT(Sparks(), 30);
    const Engine::GameObject* camera = Engine::Camera::main()->gameObject();
    EXPECT_GT(camera->GetComponent<CameraShake>()->shakeAmount, 0.3f);
    EXPECT_GT(camera->transform()->localPosition().magnitude(), 0);
    const auto* fader = canvas->Find("ScreenFade")->gameObject();
    EXPECT_TRUE(fader->activeSelf());
    EXPECT_GT(fader->GetComponent<Engine::CanvasGroup>()->alpha, 0.9f);
    EXPECT_EQ(fader->GetComponent<Engine::Image>()->color, GameManager::FLASH_COLOR);
    const Engine::AudioSource* sfx = Quillfen::SoundManager::soundMan()->sfxAudio.get();
    EXPECT_TRUE(sfx->isPlaying() && sfx->clip->name == "Explosion");

    const std::vector<Engine::Vector3> start = DebrisPositions();
    Frames(15);
    EXPECT_GT(MeanDistance(start, DebrisPositions()), 0.5f) << "the parts fly apart";
    for (const Engine::Vector3& p : DebrisPositions()) EXPECT_GE(p.y, -1.81f) << "no part sinks through the surface";
    Frames(90);
    EXPECT_FALSE(Part("Debris")->activeSelf()) << "the parts have gone";

    ASSERT_TRUE(RunUntil([this] { return canvas->Find("RestartMenu")->gameObject()->activeInHierarchy(); }, 5));
    Frames(30);
    Press("RestartMenu/Panel/RestartButton");
    ASSERT_TRUE(RunUntil([this] { return !player->crashed && GameManager::CurrentState() == GameState::Playing; }, 3));
    world.Step(kFrame);
    EXPECT_TRUE(Part("Model")->activeSelf());
    EXPECT_FALSE(Part("Debris")->activeSelf());
    // A fade covers the screen in black again, not in the flash's colour.
    EXPECT_EQ(fader->GetComponent<Engine::Image>()->color, Engine::Color::black());
}

// After a revive paid with gems the craft is back inside its shield: the obstacle it crashed into is
// still in front of it, and it glances off it with sparks and a knock instead of the explosion. The
// shield blinks through the last second of the protection, then is gone.
TEST_F(VehicleFeedbackSceneTest, ARevivesProtectionShowsAndItsHitsSparkAndKnock) {
    Engine::WallClock::Advance(2);  // the first gift is due
    Press("MainMenu/GiftButton");
    ASSERT_TRUE(RunUntil([] { return GemsManager::Gems() >= 5; }, 5));
    StartLevel();
    CrashAfterReviveDistance();
    ASSERT_TRUE(RunUntil([this] { return canvas->Find("ReviveMenu")->gameObject()->activeInHierarchy(); }, 3));
    Frames(30);
    const int hitsBefore = player->survivedHits;
    Press("ReviveMenu/Panel/GemsContinueButton");
    world.Step(kFrame);
    ASSERT_FALSE(player->crashed);
    EXPECT_TRUE(Part("Model")->activeSelf());
    EXPECT_TRUE(Part("Shield")->activeSelf());

    const Engine::AudioSource* knock = vehicle->gameObject()->GetComponent<Engine::AudioSource>();
    bool sparked = false, knocked = false, blinkedOff = false, showedAgain = false;
    int lastHits = hitsBefore;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (player->survivedHits != lastHits) {
                lastHits = player->survivedHits;
                sparked = sparked || Sparks() > 0;
                knocked = knocked || (knock->isPlaying() && knock->clip->name == "Impact");
            }
            const bool shown = Part("Shield")->activeSelf();
            if (player->invincibleTimer > 0 && player->invincibleTimer < 1) {
                blinkedOff = blinkedOff || !shown;
                showedAgain = showedAgain || (blinkedOff && shown);
            } else if (player->invincibleTimer >= 1) {
                EXPECT_TRUE(shown) << "steady until the last second, " << player->invincibleTimer << " s left";
            }
            return player->invincibleTimer <= 0;
        },
        4));
    EXPECT_GT(player->survivedHits, hitsBefore) << "the obstacle it crashed into was passed through";
    EXPECT_TRUE(sparked);
    EXPECT_TRUE(knocked);
    EXPECT_TRUE(blinkedOff && showedAgain) << "the shield blinks as the protection runs out";
    EXPECT_FALSE(player->crashed);
    world.Step(kFrame);
    EXPECT_FALSE(Part("Shield")->activeSelf());
}

// Every coin taken rises as a copy from where it was taken, in a puff of sparkles, with a ping: a row
// of coins pings up a scale, and a new row starts again at the bottom.
TEST_F(VehicleFeedbackSceneTest, PickupsPopWhereTheyAreTakenAndTheirPingClimbsAlongARow) {
    StartLevel();
    player->isInvincible = true;  // steering straight ahead through the start section's coin rows
    const PickupFeedback* feedback = PickupFeedback::instance();
    ASSERT_NE(feedback, nullptr);
    const Engine::AudioSource* ping = feedback->audioOut.get();
    const auto* sparkle = feedback->sparkle.get();

    struct Ping {
        float pitch;
        float time;
    };
    std::vector<Ping> pings;
    int lastSamples = 0;
    bool wasPlaying = false;
    float time = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            time += kFrame;
            const bool started = ping->isPlaying() && (!wasPlaying || ping->timeSamples() < lastSamples);
            wasPlaying = ping->isPlaying();
            lastSamples = ping->timeSamples();
            if (!started || ping->clip->name != "Coin") return false;
            pings.push_back({ping->pitch, time});
            EXPECT_GT(sparkle->particleCount(), 0);
            // The newest pop stands where the coin was, just ahead of the craft.
            const Engine::Transform* newest = nullptr;
            for (const auto& pop : feedback->pops)
                if (pop->gameObject()->activeSelf() && (!newest || pop->localScale().x > newest->localScale().x))
                    newest = pop.get();
            EXPECT_NE(newest, nullptr);
            if (newest) {
                const Engine::Vector3 offset = newest->position() - vehicle->position();
                EXPECT_LT(std::abs(offset.z), 4) << "taken beside the craft";
                EXPECT_LT((Engine::Vector3{offset.x, offset.y, 0}).magnitude(), 2.5f);
            }
            return pings.size() >= 14;
        },
        40));

    // Within a row the ping climbs (or holds at the top); after a gap it starts again at the bottom.
    int rows = 1;
    EXPECT_FLOAT_EQ(pings[0].pitch, 1);
    for (size_t i = 1; i < pings.size(); ++i) {
        SCOPED_TRACE(i);
        if (pings[i].time - pings[i - 1].time > feedback->streakWindow) {
            ++rows;
            EXPECT_FLOAT_EQ(pings[i].pitch, 1);
        } else {
            EXPECT_TRUE(pings[i].pitch > pings[i - 1].pitch || pings[i].pitch == PickupFeedback::StreakPitch(99));
        }
    }
    EXPECT_GE(rows, 2);
    EXPECT_FLOAT_EQ(PickupFeedback::StreakPitch(99), 2) << "a streak tops out an octave up";

    // A pop rises away from the craft and is put away within its time.
    const Engine::Transform* pop = nullptr;
    for (const auto& p : feedback->pops)
        if (p->gameObject()->activeSelf()) pop = p.get();
    ASSERT_NE(pop, nullptr);
    const float heightBefore = Engine::Vector3::Dot(pop->position() - vehicle->position(), vehicle->up());
    Frames(5);
    if (pop->gameObject()->activeSelf()) {
        EXPECT_GT(Engine::Vector3::Dot(pop->position() - vehicle->position(), vehicle->up()), heightBefore);
    }
    player->isInvincible = false;
}

// A pickup's pop is part of a run's steady frames: once its pool has been used it allocates nothing.
TEST_F(VehicleFeedbackSceneTest, APickupsPopAllocatesNothingOnceWarm) {
    StartLevel();
    const Engine::Vector3 ahead = vehicle->position() + Engine::Vector3{0, 0, 2};
    for (int i = 0; i < 8; ++i) {
        PickupFeedback::Pop(ahead, i % 2 ? CoinsType::Gems : CoinsType::Coins);
        Frames(20);
    }
    const uint64_t before = AllocationProbe::Count();
    for (int i = 0; i < 8; ++i) {
        PickupFeedback::Pop(ahead, i % 2 ? CoinsType::Gems : CoinsType::Coins);
        PickupFeedback::Pop(ahead, CoinsType::Coins);
    }
    EXPECT_EQ(AllocationProbe::Count(), before);
}

// The sky follows the colour cycle behind the menus and during a run: its horizon takes the obstacles'
// hue, its zenith the tunnel's; a pause holds it.
TEST_F(VehicleFeedbackSceneTest, TheSkyFollowsTheColourCycle) {
    auto expectFollows = [] {
        const Engine::Color horizon = SkyGlobal(SkyColors::HORIZON), zenith = SkyGlobal(SkyColors::ZENITH);
        EXPECT_EQ(horizon.a, 1) << "published";
        EXPECT_NEAR(Hue(horizon), Hue(ColorsManager::currentColor()), 0.02f);
        EXPECT_NEAR(Hue(zenith), Hue(ColorsManager::currentColor2()), 0.02f);
        EXPECT_LT(zenith.r + zenith.g + zenith.b, horizon.r + horizon.g + horizon.b) << "darker overhead";
    };
    expectFollows();
    const Engine::Color menu = SkyGlobal(SkyColors::HORIZON);
    Frames(120);
    expectFollows();
    EXPECT_NE(SkyGlobal(SkyColors::HORIZON), menu) << "it moves with the cycle behind the menus";

    StartLevel();
    Frames(60);
    expectFollows();
    PressBack();
    ASSERT_EQ(GameManager::CurrentState(), GameState::Paused);
    const Engine::Color paused = SkyGlobal(SkyColors::HORIZON);
    Frames(60);
    EXPECT_EQ(SkyGlobal(SkyColors::HORIZON), paused);
}

// The sound button silences everything the game plays, the vehicle's own pings and knocks included.
TEST_F(VehicleFeedbackSceneTest, TheSoundButtonSilencesTheVehiclesSoundsToo) {
    auto& mixer = world.Get<Engine::AudioSystem>();
    std::array<float, 2048> out{};
    auto loudest = [&] {
        mixer.Mix(out.data(), 1024, 2, 48000);
        float peak = 0;
        for (float s : out) peak = std::max(peak, std::abs(s));
        return peak;
    };
    StartLevel();
    const PickupFeedback* feedback = PickupFeedback::instance();
    ASSERT_TRUE(RunUntil([&] { return feedback->audioOut->isPlaying(); }, 10));
    EXPECT_GT(loudest(), 0.01f) << "a ping with the music";

    // Back in the menus, the button turns the sound off; the next run's pings are silent.
    PressBack();
    Frames(30);
    Press("PauseMenu/Panel/HomeButton");
    ASSERT_TRUE(RunUntil([this] { return canvas->Find("MainMenu")->gameObject()->activeInHierarchy(); }, 3));
    Frames(60);
    Press("MainMenu/SoundButton");
    StartLevel();
    ASSERT_TRUE(RunUntil([&] { return feedback->audioOut->isPlaying(); }, 10));
    EXPECT_EQ(loudest(), 0);
    ASSERT_TRUE(RunUntil([this] { return player->crashed; }, 60));
    world.Step(kFrame);
    EXPECT_TRUE(Quillfen::SoundManager::soundMan()->sfxAudio->isPlaying());
    EXPECT_EQ(loudest(), 0);
}
