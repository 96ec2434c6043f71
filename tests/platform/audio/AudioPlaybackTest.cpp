/*
 * Follows playback positions through a world stepped in fixed frames. A test makes a source on a
 * new object, starts it and runs some frames, then compares the position with the time that went
 * by. Starting, pausing and stopping show in the source's state at once, while the position
 * advances during a step. The last test also renders a buffer, to show that nothing of a destroyed
 * source can still be heard.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

// Playback as the headless game hears it: no device, positions moved on by each frame's real time.
// A rate of 8000 Hz and frames of 1/8 s keep every position exact.
class AudioPlaybackTest : public ::testing::Test {
protected:
    static constexpr int kRate = 8000;
    static constexpr float kFrame = 0.125f;

    // A clip of 0.5 s has 4000 samples, and a frame of 1/8 s moves through 1000 of them.
    static std::shared_ptr<AudioClip> Clip(float seconds, const char* name = "clip") {
        return AudioClip::Create(name, kRate, 1, std::vector<float>(static_cast<size_t>(seconds * kRate), 0.5f));
    }

    AudioSource* Source(std::shared_ptr<AudioClip> clip, bool loop = false) {
        AudioSource* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        return s;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }

    World world;
};

}  // namespace

TEST_F(AudioPlaybackTest, LoopingClipWrapsAndKeepsPlaying) {
    AudioSource* s = Source(Clip(0.5f), true);
    s->Play();
    Frames(3);
    EXPECT_FLOAT_EQ(s->time(), 0.375f);
    // Five frames make 0.625 s, which wraps around the 0.5 s clip to 0.125 s.
    Frames(2);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.125f);
    EXPECT_EQ(s->timeSamples(), 1000);
}

TEST_F(AudioPlaybackTest, ClipThatDoesNotLoopStopsAtItsEndAndPlaysAgainFromTheStart) {
    AudioSource* s = Source(Clip(0.5f));
    s->Play();
    Frames(3);
    EXPECT_TRUE(s->isPlaying());
    // The fourth frame lands exactly on 0.5 s. Reaching the end is enough to stop the source, and
    // its position goes back to 0.
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
    s->Play();
    Frames(1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.125f);
}

TEST_F(AudioPlaybackTest, PauseFreezesThePositionAndBothUnPauseAndPlayResume) {
    AudioSource* s = Source(Clip(2));
    s->Play();
    Frames(2);
    s->Pause();
    // These frames would add 0.375 s if the pause did not hold the position at 0.25 s.
    Frames(3);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    s->UnPause();
    Frames(1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.375f);
    s->Pause();
    // On a paused source this goes on from 0.375 s, whereas on a playing one it would restart from
    // 0.
    s->Play();
    Frames(1);
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
}

TEST_F(AudioPlaybackTest, TimeScaleZeroDoesNotStopAudio) {
    AudioSource* s = Source(Clip(2));
    Time::SetTimeScale(0);
    s->Play();
    Frames(2);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    // Game time stood still while playback moved on 0.25 s.
    EXPECT_EQ(Time::time(), 0);
}

TEST_F(AudioPlaybackTest, PlayRestartsAPlayingClipAndStartsAStoppedOneWhereItWasSet) {
    AudioSource* s = Source(Clip(2));
    s->Play();
    Frames(2);
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 0);
    Frames(1);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
    // Stopping rewound the source, but a time set afterwards is where the next Play begins: 1.5 +
    // 0.125 = 1.625.
    s->SetTime(1.5f);
    s->Play();
    Frames(1);
    EXPECT_FLOAT_EQ(s->time(), 1.625f);
    s->SetTime(99);  // clamped to the end
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioPlaybackTest, PitchScalesThePlaybackRate) {
    AudioSource* s = Source(Clip(2));
    s->pitch = 2;
    s->Play();
    Frames(1);
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    s->pitch = 0.5f;  // taken in at the start of the next frame
    Frames(1);
    // The first frame added 0.125 * 2 = 0.25 s and the second 0.125 * 0.5 = 0.0625 s. Time already
    // played is not rescaled.
    EXPECT_FLOAT_EQ(s->time(), 0.3125f);
}

TEST_F(AudioPlaybackTest, AssigningAnotherClipStopsTheSource) {
    AudioSource* s = Source(Clip(2, "a"));
    s->Play();
    Frames(1);
    // Both clips have the same length, so it is the change of clip itself that stops and rewinds
    // the source.
    s->clip = Clip(2, "b");
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
    s->Play();
    Frames(1);
    EXPECT_FLOAT_EQ(s->time(), 0.125f);
}

TEST_F(AudioPlaybackTest, OnlyAnEnabledSourcePlaysAndDisablingStopsIt) {
    LogCapture log;
    AudioSource* s = Source(Clip(2));
    s->Play();
    Frames(1);
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    // Refused with a warning and not remembered: the source stays silent when its object becomes
    // active again.
    s->Play();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "disabled"));
    s->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);

    s->SetEnabled(false);
    // Set while the source is disabled, so that enabling it starts playback without a call to
    // Play. The reactivation above started nothing.
    s->playOnAwake = true;
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioPlaybackTest, PlayWithoutAClipWarnsAndPlaysNothing) {
    LogCapture log;
    AudioSource* s = Source(nullptr);
    s->Play();
    // A null one-shot is logged as an error, whereas playing a source that has no clip is only a
    // warning.
    s->PlayOneShot(nullptr);
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(world.Get<AudioSystem>().oneShotCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "without a clip"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "null clip"));
}

TEST_F(AudioPlaybackTest, ACopyHasTheSettingsButNotThePlayback) {
    AudioSource* s = Source(Clip(2), true);
    s->volume = 0.25f;
    s->Play();
    Frames(1);
    AudioSource* copy = Instantiate(s->gameObject())->GetComponent<AudioSource>();
    EXPECT_EQ(copy->clip, s->clip);
    EXPECT_TRUE(copy->loop);
    EXPECT_FLOAT_EQ(copy->volume, 0.25f);
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_TRUE(s->isPlaying());
    // The copy is registered with the mixer as a source of its own even though it is not playing.
    EXPECT_EQ(world.Get<AudioSystem>().sourceCount(), 2);
}

TEST_F(AudioPlaybackTest, SourceDestroyedWhilePlayingLeavesTheMixerClean) {
    // Kept here so that the use count can later show this pointer as the only owner left, once the
    // source and its one-shots are gone.
    std::shared_ptr<AudioClip> clip = Clip(2);
    AudioSource* s = Source(clip, true);
    s->Play();
    s->PlayOneShot(clip);
    s->PlayOneShot(clip);
    Frames(1);
    AudioSystem& mixer = world.Get<AudioSystem>();
    ASSERT_EQ(mixer.oneShotCount(), 2);

    Destroy(s->gameObject());
    Frames(1);
    EXPECT_EQ(mixer.sourceCount(), 0);
    EXPECT_EQ(mixer.oneShotCount(), 0);
    EXPECT_EQ(clip.use_count(), 1);  // the mixer holds on to nothing
    // Filled with 1 so that zeros prove silence was written: 32 frames of 2 channels are 64
    // values.
    std::vector<float> out(64, 1.0f);
    mixer.Mix(out.data(), 32, 2, kRate);
    EXPECT_EQ(out, std::vector<float>(64, 0.0f));

    // The freed slot serves the next source.
    AudioSource* next = Source(clip);
    next->Play();
    Frames(1);
    EXPECT_FLOAT_EQ(next->time(), 0.125f);
}
