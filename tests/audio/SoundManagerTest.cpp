/*
 * Plays sounds through the manager's static calls, steps a world by fixed frames and reads the
 * outcome off the manager's two audio sources. The clips are synthesised once for the suite, while
 * each test starts with a fresh world and a manager already loaded into it. The usual path is a
 * call, then Frames to let real time pass, then checks on clip, position, volume and play state.
 * Tests about warnings and errors open a LogCapture ahead of the calls they judge, so lines from
 * the setup do not count.
 */
#include "audio/SoundManager.h"

#include "audio/SoundSynth.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using Engine::AudioClip;
using Engine::AudioSource;
using Engine::GameObject;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Time;
using Quillfen::SoundManager;
using Quillfen::SoundSynth;

namespace {

constexpr const char* kNoManager = "Attempt to play a sound with no SoundManager in the scene";
constexpr const char* kDuplicate = "More than one SoundManager found in the scene";

// The manager as the game's scene sets it up, with the synthesised clips in its lists, in a world
// stepped at a fixed real-time frame. 1/64 s is exact in binary, so real time adds up exactly.
class SoundManagerTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 64;
    // 0.5 s divided by 1/64 s is 32 frames, so this count fits the tests that call
    // PauseMusic(0.5f); change the two together.
    static constexpr int kFadeFrames = 32;  // a fade of 0.5 s

    // Runs once for the suite. The tests share these clip objects, so changing one here would leak
    // into later tests.
    static void SetUpTestSuite() {
        sounds_ = SoundSynth::Sounds();
        music_ = SoundSynth::Music();
    }

    // The callback fills `made` by reference and must have run by the time LoadScene returns,
    // because the fixture reads the outputs through the result straight away.
    SoundManager* LoadScene() {
        SoundManager* made = nullptr;
        world.LoadScene([&made] {
            made = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
            made->sounds = sounds_;
            made->music = music_;
        });
        return made;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }

    // Every line logged at `level`, in order.
    static std::vector<std::string> Lines(const LogCapture& log, LogLevel level) {
        // Keeps repeats as well as order, so comparing the result with a one-element list also
        // proves that the line was logged exactly once.
        std::vector<std::string> out;
        for (const auto& line : log.Lines())
            if (line.level == level) out.push_back(line.message);
        return out;
    }

    static std::string ClipName(const AudioSource* source) { return source->clip ? source->clip->name : "(none)"; }

    static inline std::vector<std::shared_ptr<AudioClip>> sounds_;
    static inline std::vector<std::shared_ptr<AudioClip>> music_;

    // Declaration order matters here: LoadScene needs the world, and the two output pointers are
    // read through the manager. They belong to this first scene, so a test that loads another must
    // go through the manager it gets back.
    Engine::World world;
    SoundManager* manager = LoadScene();
    AudioSource* sfx = manager->sfxAudio.get();
    AudioSource* track = manager->musicAudio.get();
};

}  // namespace

TEST_F(SoundManagerTest, StartsWithTwoOutputsOfItsOwn) {
    EXPECT_EQ(SoundManager::soundMan(), manager);
    ASSERT_NE(sfx, nullptr);
    ASSERT_NE(track, nullptr);
    EXPECT_NE(sfx, track);
    // Comparing the whole list proves that there is no third source, and fixes the order in which
    // the two are found.
    EXPECT_EQ(manager->gameObject()->GetComponents<AudioSource>(), (std::vector<AudioSource*>{sfx, track}));
    EXPECT_FALSE(sfx->playOnAwake);
    EXPECT_FALSE(track->playOnAwake);
    EXPECT_FALSE(sfx->loop);
    EXPECT_TRUE(track->loop);
    // One frame gives a source that starts by itself the chance to do so before the silence is
    // checked.
    Frames(1);
    EXPECT_FALSE(sfx->isPlaying());
    EXPECT_FALSE(track->isPlaying());
}

TEST_F(SoundManagerTest, PlaysByExactNameFromItsOwnList) {
    struct Case {
        bool music;
        const char* name;
        const char* plays;  // null: not found
    };
    const std::vector<Case> cases = {
        {false, "ButtonPress", "ButtonPress"},
        {false, "Explosion", "Explosion"},
        {true, "GameLoop", "GameLoop"},
        {true, "IntroLoop", "IntroLoop"},
        {false, "buttonpress", nullptr},  // letter case counts
        {true, "gameLoop", nullptr},
        {false, "GameLoop", nullptr},  // effects and music are separate lists
        {true, "Pause", nullptr},
        {false, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives both outputs a known clip in each round, so a failed lookup has something to
        // preserve. The two frames then move the position off zero, which makes the later check
        // for sample 0 a real test of a restart.
        SoundManager::PlaySfx("Pause");
        SoundManager::PlayMusic("IntroLoop");
        Frames(2);
        AudioSource* out = c.music ? track : sfx;
        const std::string before = ClipName(out);
        LogCapture log;
        if (c.music)
            SoundManager::PlayMusic(c.name);
        else
            SoundManager::PlaySfx(c.name);
        if (c.plays) {
            EXPECT_EQ(ClipName(out), c.plays);
            EXPECT_TRUE(out->isPlaying());
            EXPECT_EQ(out->timeSamples(), 0);
            EXPECT_TRUE(log.Lines().empty());
        } else {
            EXPECT_EQ(ClipName(out), before);  // the output keeps its previous clip
            EXPECT_EQ(Lines(log, LogLevel::Warning),
                      std::vector<std::string>{std::string("No sound clip found with name ") + c.name});
        }
    }
}

TEST_F(SoundManagerTest, PlaysAGivenClipAsAnEffect) {
    // 2205 samples at 22050 Hz last 0.1 s. The clip is in neither list, so it can be played only
    // by handing it over directly.
    const std::shared_ptr<AudioClip> coin = AudioClip::Create("Coin", 22050, 1, std::vector<float>(2205, 0.1f));
    SoundManager::PlaySfx(coin);
    EXPECT_EQ(sfx->clip, coin);
    EXPECT_TRUE(sfx->isPlaying());

    LogCapture log;
    // The typed empty pointer selects the overload that takes a clip. The call has to leave the
    // running effect alone, not stop it.
    SoundManager::PlaySfx(std::shared_ptr<AudioClip>());
    EXPECT_EQ(sfx->clip, coin);
    EXPECT_TRUE(sfx->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "null"));
}

TEST_F(SoundManagerTest, AnEffectRestartsWhenPlayedAgainAndANewOneCutsItOff) {
    SoundManager::PlaySfx("Explosion");
    Frames(4);
    EXPECT_GT(sfx->timeSamples(), 0);
    SoundManager::PlaySfx("Explosion");
    SoundManager::PlaySfx("Explosion");  // twice in one frame: one sound, from its start
    EXPECT_EQ(sfx->timeSamples(), 0);
    Frames(1);
    EXPECT_TRUE(sfx->isPlaying());
    // Only one frame has passed since the restart, so the position is near 0.0156 s; without the
    // restart it would be near 0.078 s after five frames.
    EXPECT_NEAR(sfx->time(), kFrame, 1e-4f);

    SoundManager::PlaySfx("ButtonPress");
    EXPECT_EQ(ClipName(sfx), "ButtonPress");
    EXPECT_EQ(sfx->timeSamples(), 0);
    Frames(4);  // 62 ms: the click is over
    EXPECT_FALSE(sfx->isPlaying());
}

TEST_F(SoundManagerTest, PlayMusicRestartsTheTrackAtFullVolume) {
    SoundManager::PlayMusic("GameLoop");
    Frames(20);
    // Lowered by hand so that the return to full volume can be seen; PlayMusic has to undo
    // whatever an earlier fade or caller left.
    track->volume = 0.3f;
    SoundManager::PlayMusic("GameLoop");
    EXPECT_EQ(track->timeSamples(), 0);
    EXPECT_FLOAT_EQ(track->volume, 1);
    EXPECT_TRUE(track->isPlaying());
    Frames(400);  // 6.25 s: past the end of the 6.4 s loop too
    Frames(20);
    EXPECT_TRUE(track->isPlaying());
    // 420 frames are 6.5625 s, so a 6.4 s loop has wrapped once and stands at about 0.1625 s.
    // Subtracting one length is right only while the total stays below two loops.
    EXPECT_NEAR(track->time(), 420 * kFrame - track->clip->length(), 1e-3f);
}

TEST_F(SoundManagerTest, TheFadeOutRunsOnRealTimeWhileTheGameIsPaused) {
    SoundManager::PlayMusic("GameLoop");
    Frames(8);
    Time::SetTimeScale(0);
    const double gameTime = Time::time();
    SoundManager::PauseMusic(0.5f);
    // Stops one frame short of the end. Frame 8 gives 1 - 8/32 = 0.75, and frame 31 gives 1/32,
    // the last value written before the pause.
    for (int k = 1; k < kFadeFrames; ++k) {
        Frames(1);
        ASSERT_TRUE(track->isPlaying()) << "frame " << k;
        ASSERT_FLOAT_EQ(track->volume, 1.0f - static_cast<float>(k) / kFadeFrames) << "frame " << k;
    }
    // On frame 32 the full 0.5 s has passed, and the fade ends by pausing the track without
    // writing a volume of zero.
    Frames(1);
    EXPECT_FALSE(track->isPlaying());
    EXPECT_FLOAT_EQ(track->volume, 1.0f / kFadeFrames);  // left at its last faded value
    EXPECT_EQ(Time::time(), gameTime);

    const int pausedAt = track->timeSamples();
    Frames(10);
    EXPECT_EQ(track->timeSamples(), pausedAt);
    EXPECT_FLOAT_EQ(track->volume, 1.0f / kFadeFrames);

    SoundManager::UnpauseMusic();  // carries on where it was paused
    EXPECT_FLOAT_EQ(track->volume, 1);
    EXPECT_TRUE(track->isPlaying());
    EXPECT_EQ(track->timeSamples(), pausedAt);
}

TEST_F(SoundManagerTest, UnpauseMusicPlaysAStoppedTrackAgain) {
    SoundManager::PlayMusic("IntroLoop");
    Frames(4);
    // A stopped track, unlike a paused one, has no pause to lift, so UnpauseMusic must start it.
    // The position is left unchecked.
    track->Stop();
    track->volume = 0.2f;
    SoundManager::UnpauseMusic();
    EXPECT_TRUE(track->isPlaying());
    EXPECT_FLOAT_EQ(track->volume, 1);
}

TEST_F(SoundManagerTest, AFadeScalesTheVolumeTheMusicHad) {
    SoundManager::PlayMusic("IntroLoop");
    track->volume = 0.5f;
    SoundManager::PauseMusic(0.5f);
    // Half of the fade is over, so the volume is 0.5 * (1 - 16/32) = 0.25. A fade that assumed a
    // start at full volume would give 0.5 here.
    Frames(kFadeFrames / 2);
    EXPECT_FLOAT_EQ(track->volume, 0.25f);
    Frames(kFadeFrames / 2);
    EXPECT_FALSE(track->isPlaying());
}

TEST_F(SoundManagerTest, PauseMusicWithoutAFadePausesAtOnceAndKeepsTheVolume) {
    // NaN is listed because each ordered comparison with it is false: a test such as `fade <= 0`
    // would let it through into the fade.
    for (float fade : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(fade);
        SoundManager::PlayMusic("GameLoop");
        Frames(4);
        track->volume = 0.7f;
        SoundManager::PauseMusic(fade);
        // Checked before any frame is stepped, so the pause must happen inside the call itself.
        EXPECT_FALSE(track->isPlaying());
        const int pausedAt = track->timeSamples();
        // 40 frames outlast a half-second fade, so one started by mistake would show up in the
        // volume.
        Frames(40);
        EXPECT_FLOAT_EQ(track->volume, 0.7f);
        EXPECT_EQ(track->timeSamples(), pausedAt);
    }
}

// The pause menu fades the music over 0.5 s; a player who resumes at once must not lose it.
TEST_F(SoundManagerTest, ResumingWithinTheFadeKeepsTheMusicPlayingAtFullVolume) {
    SoundManager::PlayMusic("GameLoop");
    Frames(8);
    Time::SetTimeScale(0);
    SoundManager::PauseMusic(0.5f);
    Frames(10);
    // Makes sure the fade has begun; after 10 of 32 frames the volume is about 0.69. Otherwise the
    // return to 1 would prove nothing.
    ASSERT_LT(track->volume, 1);
    const int resumedAt = track->timeSamples();
    Time::SetTimeScale(1);
    SoundManager::UnpauseMusic();
    EXPECT_FLOAT_EQ(track->volume, 1);
    EXPECT_EQ(track->timeSamples(), resumedAt);
    // The abandoned fade had 22 frames left. Watching 96 covers the moment when it would have
    // paused the track, and checking each frame catches even a brief dip.
    for (int k = 0; k < 3 * kFadeFrames; ++k) {
        Frames(1);
        ASSERT_TRUE(track->isPlaying()) << "frame " << k;
        ASSERT_FLOAT_EQ(track->volume, 1) << "frame " << k;
    }
    EXPECT_GT(track->timeSamples(), resumedAt);
}

TEST_F(SoundManagerTest, PlayMusicDuringAFadeCancelsIt) {
    SoundManager::PlayMusic("GameLoop");
    SoundManager::PauseMusic(0.5f);
    Frames(10);
    SoundManager::PlayMusic("IntroLoop");
    EXPECT_EQ(ClipName(track), "IntroLoop");
    EXPECT_EQ(track->timeSamples(), 0);
    // Runs well past the 22 frames the old fade had left, so it can neither dim nor pause the new
    // track.
    for (int k = 0; k < 3 * kFadeFrames; ++k) {
        Frames(1);
        ASSERT_TRUE(track->isPlaying()) << "frame " << k;
        ASSERT_FLOAT_EQ(track->volume, 1) << "frame " << k;
    }
}

TEST_F(SoundManagerTest, ANewFadeTakesOverFromTheRunningOne) {
    SoundManager::PlayMusic("GameLoop");
    SoundManager::PauseMusic(0.5f);
    Frames(kFadeFrames / 2);
    ASSERT_FLOAT_EQ(track->volume, 0.5f);
    SoundManager::PauseMusic(0.125f);  // from 0.5 to silence in 8 frames
    // Four of the new fade's eight frames give 0.5 * (1 - 4/8) = 0.25. With seven done it stands
    // at 0.0625, and the eighth pauses the track, ahead of the first fade's own end.
    Frames(4);
    EXPECT_FLOAT_EQ(track->volume, 0.25f);
    Frames(3);
    EXPECT_TRUE(track->isPlaying());
    EXPECT_FLOAT_EQ(track->volume, 0.5f / 8);
    Frames(1);
    EXPECT_FALSE(track->isPlaying());
    Frames(kFadeFrames);  // the first fade is over too: nothing moves the volume any more
    EXPECT_FLOAT_EQ(track->volume, 0.5f / 8);
    EXPECT_FALSE(track->isPlaying());
}

TEST_F(SoundManagerTest, ASecondManagerOnlyLogsAndTheFirstStaysInCharge) {
    LogCapture log;
    // The error is expected as soon as the component is added; the frames stepped later show that
    // the duplicate is not removed afterwards.
    SoundManager* second = GameObject::Create("Extra")->AddComponent<SoundManager>();
    second->sounds = sounds_;
    EXPECT_EQ(Lines(log, LogLevel::Error), std::vector<std::string>{kDuplicate});
    Frames(2);
    EXPECT_EQ(second->gameObject()->GetComponent<SoundManager>(), second);  // it stays
    EXPECT_TRUE(second->gameObject()->GetComponents<AudioSource>().empty());
    EXPECT_FALSE(second->sfxAudio);
    EXPECT_FALSE(second->musicAudio);
    EXPECT_EQ(SoundManager::soundMan(), manager);

    SoundManager::PlaySfx("Pause");
    EXPECT_EQ(ClipName(sfx), "Pause");
    // The clip is in the list given, so the missing output is the sole reason for the warning. It
    // must be handled without reading through the null pointer.
    second->PlaySound("Pause", second->sounds, second->sfxAudio.get());  // no output: a warning
    EXPECT_EQ(Lines(log, LogLevel::Error).size(), 1u);
    EXPECT_EQ(Lines(log, LogLevel::Warning).size(), 1u);
}

TEST_F(SoundManagerTest, ACopyOfTheManagerIsADuplicateWithNoHoldOnTheOriginalsOutputs) {
    LogCapture log;
    GameObject* copy = Engine::Instantiate(manager->gameObject());
    SoundManager* twin = copy->GetComponent<SoundManager>();
    EXPECT_EQ(Lines(log, LogLevel::Error), std::vector<std::string>{kDuplicate});
    // Shared pointers compare by address, so the copy holds the very same clips. Its outputs must
    // still be empty, or two managers would drive the same sources.
    EXPECT_EQ(twin->sounds, manager->sounds);
    EXPECT_FALSE(twin->sfxAudio);
    EXPECT_FALSE(twin->musicAudio);
    EXPECT_EQ(SoundManager::soundMan(), manager);
}

TEST_F(SoundManagerTest, ANewSceneBringsItsOwnManager) {
    SoundManager::PlayMusic("GameLoop");
    SoundManager::PauseMusic(0.5f);  // dies with the old scene
    Frames(4);
    LogCapture log;
    // The capture is open during the load, so an empty log shows that the old manager no longer
    // counts when the new one appears.
    SoundManager* next = LoadScene();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(SoundManager::soundMan(), next);
    SoundManager::PlayMusic("IntroLoop");
    // 64 frames exceed the 28 the old fade had left, so a survivor would have reached the new
    // track.
    Frames(2 * kFadeFrames);
    EXPECT_TRUE(next->musicAudio->isPlaying());
    EXPECT_FLOAT_EQ(next->musicAudio->volume, 1);
}

TEST_F(SoundManagerTest, WithNoManagerEveryOperationOnlyWarns) {
    Engine::Destroy(manager->gameObject());
    // Steps a frame after the destroy request, before checking that the manager is gone.
    Frames(1);
    ASSERT_FALSE(SoundManager::soundMan());
    LogCapture log;
    SoundManager::PlaySfx("ButtonPress");
    SoundManager::PlayMusic("GameLoop");
    EXPECT_EQ(Lines(log, LogLevel::Warning), (std::vector<std::string>{kNoManager, kNoManager}));
    SoundManager::PlaySfx(sounds_.front());
    SoundManager::PauseMusic(0.5f);
    SoundManager::PauseMusic(0);
    SoundManager::UnpauseMusic();
    Frames(1);
    // Two calls by name, one by clip, two pauses and one unpause make six warnings; the frame
    // before this adds none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 6);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SoundManagerTest, AManagerOfAnotherWorldIsNotThisWorldsManager) {
    // The fixture's world and manager are still alive here, so the lookup has to follow the
    // current world and not the last manager made. For the same reason the manager added below is
    // no duplicate.
    Engine::World other;  // now the current world
    LogCapture log;
    SoundManager::PlaySfx("ButtonPress");
    EXPECT_EQ(Lines(log, LogLevel::Warning), std::vector<std::string>{kNoManager});
    SoundManager* own = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(SoundManager::soundMan(), own);
}
