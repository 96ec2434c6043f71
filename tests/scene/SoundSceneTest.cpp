#include "scene/GameBoot.h"

#include "audio/SoundManager.h"
#include "flow/GameManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

#include "GameSceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

using namespace Quillfen::Vorlane;

namespace {

// The game's scene on a desktop with fresh saved data, played through its buttons and keys; what is
// checked is what comes out of the mixer and what the sound button shows.
class SoundSceneTest : public SceneTests::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        Uncover();
    }
    void TearDown() override {
        Engine::AudioListener::SetVolume(1);
        GameSceneFixture::TearDown();
    }

    void Uncover() {
        Frames(90);  // the fader uncovers the main menu
        canvas = Engine::GameObject::Find("Canvas")->transform();
        ASSERT_NE(canvas, nullptr);
    }
    // The loudest sample of the next 1024 frames the sound device would be given.
    float Loudest() {
        std::array<float, 2048> out{};
        world.Get<Engine::AudioSystem>().Mix(out.data(), 1024, 2, 48000);
        float peak = 0;
        for (float s : out) peak = std::max(peak, std::abs(s));
        return peak;
    }
    static const Engine::AudioSource& Sfx() { return *Quillfen::SoundManager::soundMan()->sfxAudio; }
    static const Engine::AudioSource& Music() { return *Quillfen::SoundManager::soundMan()->musicAudio; }
    static bool Playing(const Engine::AudioSource& out, const char* clip) {
        return out.isPlaying() && out.clip && out.clip->name == clip;
    }
    const Engine::Image& SoundIcon() const {
        return *canvas->Find("MainMenu/SoundButton/SoundIcon")->gameObject()->GetComponent<Engine::Image>();
    }

    Engine::Transform* canvas = nullptr;
};

}  // namespace

// The menus' music, the press of a button, the run's music and the pause chime all reach the sound
// device; the sound button silences every one of them, shows a speaker struck out while it does, and
// the choice holds when the game starts again.
TEST_F(SoundSceneTest, EverySoundIsHeardUntilTheSoundButtonSilencesItAndShowsIt) {
    EXPECT_TRUE(Playing(Music(), "IntroLoop"));
    EXPECT_GT(Loudest(), 0.05f) << "the menus' music";
    EXPECT_EQ(SoundIcon().sprite->name(), "Speaker");

    Press("MainMenu/Panel/LevelMode/PlayButton");
    EXPECT_TRUE(Playing(Sfx(), "ButtonPress"));
    ASSERT_TRUE(RunUntil([] { return GameManager::CurrentState() == GameState::Playing; }, 3));
    EXPECT_TRUE(Playing(Music(), "GameLoop"));
    EXPECT_GT(Loudest(), 0.05f) << "the run's music";
    Frames(30);
    PressBack();
    ASSERT_EQ(GameManager::CurrentState(), GameState::Paused);
    EXPECT_TRUE(Playing(Sfx(), "Pause"));
    EXPECT_GT(Loudest(), 0.05f) << "the pause chime";

    Frames(30);
    Press("PauseMenu/Panel/HomeButton");
    ASSERT_TRUE(RunUntil([this] { return canvas->Find("MainMenu")->gameObject()->activeInHierarchy(); }, 3));
    Frames(60);
    Press("MainMenu/SoundButton");
    EXPECT_EQ(SoundIcon().sprite->name(), "SpeakerOff");
    EXPECT_LT(SoundIcon().color.r, 1) << "and dimmed";
    EXPECT_TRUE(Playing(Music(), "IntroLoop"));
    EXPECT_EQ(Loudest(), 0);
    Press("MainMenu/Panel/LevelMode/PlayButton");
    EXPECT_TRUE(Playing(Sfx(), "ButtonPress"));
    EXPECT_EQ(Loudest(), 0);
    ASSERT_TRUE(RunUntil([] { return GameManager::CurrentState() == GameState::Playing; }, 3));
    EXPECT_TRUE(Playing(Music(), "GameLoop"));
    EXPECT_EQ(Loudest(), 0);

    // The game started again remembers the choice; the button brings every sound back.
    GameBoot::Start(world);
    Uncover();
    EXPECT_EQ(SoundIcon().sprite->name(), "SpeakerOff");
    EXPECT_TRUE(Playing(Music(), "IntroLoop"));
    EXPECT_EQ(Loudest(), 0);
    Press("MainMenu/SoundButton");
    EXPECT_EQ(SoundIcon().sprite->name(), "Speaker");
    EXPECT_EQ(SoundIcon().color, Engine::Color::white());
    EXPECT_TRUE(Playing(Sfx(), "ButtonPress"));
    EXPECT_GT(Loudest(), 0.05f);
}
