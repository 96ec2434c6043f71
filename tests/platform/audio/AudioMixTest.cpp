/*
 * Checks mixed output sample by sample, using clips short enough to work out by hand. A test
 * builds sources through the fixture, starts them and renders a buffer, and each render also moves
 * the playing positions on. Because the fixture attaches a device, world steps leave those
 * positions alone until it is detached. The last test gives up exact values and renders from a
 * second thread while sources come and go.
 */
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace Engine;

namespace {

// What the device hears: the mixer is driven by Mix alone, as from the audio thread.
class AudioMixTest : public ::testing::Test {
protected:
    static constexpr int kRate = 8000;

    AudioMixTest() { mixer.AttachDevice(); }

    AudioSource* Source(std::vector<float> samples, float volume = 1, bool loop = false, int channels = 1,
                        int rate = kRate) {
        AudioSource* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
        s->clip = AudioClip::Create("clip", rate, channels, std::move(samples));
        s->volume = volume;
        s->loop = loop;
        return s;
    }

    std::vector<float> Mix(int frames, int channels = 1, int rate = kRate) {
        // Filled with 9, which lies outside the output range, so a sample that the mixer leaves
        // unwritten makes the comparison fail.
        std::vector<float> out(static_cast<size_t>(frames) * channels, 9.0f);
        mixer.Mix(out.data(), frames, channels, rate);
        return out;
    }

    static void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected) {
        // A size mismatch leaves this helper before the loop can index past the shorter vector;
        // the calling test still carries on.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "sample " << i;
    }

    // Must stay above the mixer reference: members are initialised in declaration order, and the
    // reference is taken from this world.
    World world;
    AudioSystem& mixer = world.Get<AudioSystem>();
};

}  // namespace

TEST_F(AudioMixTest, OutputIsTheSumOfTheSourcesTimesTheirVolumesTimesTheListenerVolume) {
    Source({0.1f, 0.2f, 0.3f, 0.4f}, 0.5f)->Play();
    Source({0.8f, -0.8f, 0.8f, -0.8f}, 0.25f)->Play();
    AudioListener::SetVolume(0.8f);
    // The first sample is 0.1 * 0.5 + 0.8 * 0.25 = 0.25, times 0.8 for the listener, so 0.2. In
    // the fourth the two sources cancel out.
    ExpectNear(Mix(4), {(0.05f + 0.2f) * 0.8f, (0.1f - 0.2f) * 0.8f, (0.15f + 0.2f) * 0.8f, (0.2f - 0.2f) * 0.8f});
    ExpectNear(Mix(2), {0, 0});  // both ended
}

TEST_F(AudioMixTest, TheListenerVolumeAndMuteSilenceWithoutHoldingPlayback) {
    AudioSource* s = Source(std::vector<float>(100, 0.5f));
    s->Play();
    AudioListener::SetVolume(0);
    ExpectNear(Mix(10), std::vector<float>(10, 0.0f));
    AudioListener::SetVolume(1);
    s->mute = true;
    s->Play();  // restarts, and takes in the mute
    ExpectNear(Mix(10), std::vector<float>(10, 0.0f));
    // The restart went back to 0 and the muted mix moved on 10 frames. Without the restart this
    // would be 20, and if muting held playback it would be 0.
    EXPECT_EQ(s->timeSamples(), 10);
    AudioListener::SetVolume(7);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    AudioListener::SetVolume(-1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
}

TEST_F(AudioMixTest, ALoopWrapsSeamlesslyAndAClipThatDoesNotLoopEndsInSilence) {
    AudioSource* looped = Source({0.1f, 0.2f, 0.3f, 0.4f}, 1, true);
    looped->Play();
    ExpectNear(Mix(10), {0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f});
    EXPECT_TRUE(looped->isPlaying());
    // Ten frames over a clip of four are two full passes and 2 frames of the third.
    EXPECT_EQ(looped->timeSamples(), 2);
    // A looping source never ends by itself and would add to the next mix.
    looped->Stop();

    AudioSource* once = Source({0.1f, 0.2f, 0.3f, 0.4f});
    once->Play();
    ExpectNear(Mix(6), {0.1f, 0.2f, 0.3f, 0.4f, 0, 0});
    EXPECT_FALSE(once->isPlaying());
}

TEST_F(AudioMixTest, ClipsOfAnotherRateAreResampledLinearly) {
    // At half the device rate each output frame moves half a clip frame, so every second output
    // lies midway between two samples. The final 0.2 is midway between the last sample, 0.4, and
    // the first, 0.0.
    AudioSource* half = Source({0.0f, 0.4f, 0.8f, 0.4f}, 1, true, 1, kRate / 2);
    half->Play();
    ExpectNear(Mix(8), {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.6f, 0.4f, 0.2f});  // across the loop seam, too
    // Eight outputs at half a frame each are 4 clip frames, exactly one pass, so the position has
    // wrapped to 0.
    EXPECT_EQ(half->timeSamples(), 0);
    // Doubling the pitch cancels the half rate: one clip frame per output frame, hence the samples
    // unchanged.
    half->pitch = 2;
    half->Play();
    ExpectNear(Mix(4), {0.0f, 0.4f, 0.8f, 0.4f});
}

TEST_F(AudioMixTest, ChannelsAreSpreadOrAveraged) {
    Source({0.25f, 0.5f}, 1, false, 1)->Play();                // mono clip
    Source({0.1f, -0.1f, 0.2f, -0.2f}, 1, false, 2)->Play();  // stereo clip
    // The mono sample goes to both channels, so the first frame is 0.25 + 0.1 on the left and 0.25
    // - 0.1 on the right.
    ExpectNear(Mix(2, 2), {0.35f, 0.15f, 0.7f, 0.3f});

    Source({0.2f, 0.4f}, 1, false, 2)->Play();
    ExpectNear(Mix(1, 1), {0.3f});  // a mono device hears the average
}

TEST_F(AudioMixTest, TheSumIsClamped) {
    Source({0.8f, -0.8f})->Play();
    Source({0.8f, -0.8f})->Play();
    // The limit applies to the total of 1.6, as neither source exceeds it alone.
    ExpectNear(Mix(2), {1.0f, -1.0f});
}

TEST_F(AudioMixTest, OneShotsOverlapEachOtherAndTheClip) {
    std::shared_ptr<AudioClip> shot = AudioClip::Create("shot", kRate, 1, std::vector<float>(4, 0.25f));
    AudioSource* s = Source(std::vector<float>(100, 0.125f), 0.5f, true);
    s->Play();
    s->PlayOneShot(shot);
    // The source's volume scales its one-shots as well: 0.125 * 0.5 from the clip plus 0.25 * 0.5
    // from the shot.
    ExpectNear(Mix(2), std::vector<float>(2, 0.0625f + 0.125f));
    s->PlayOneShot(shot, 0.5f);
    EXPECT_EQ(mixer.oneShotCount(), 2);
    // The first shot has 2 of its 4 frames left, so it adds 0.125 to the first two samples only.
    // The second has its own scale, 0.25 * 0.5 * 0.5 = 0.0625, and lasts for all four.
    ExpectNear(Mix(4), {0.0625f + 0.125f + 0.0625f, 0.0625f + 0.125f + 0.0625f, 0.0625f + 0.0625f, 0.0625f + 0.0625f});
    EXPECT_EQ(mixer.oneShotCount(), 0);
    EXPECT_TRUE(s->isPlaying());

    s->PlayOneShot(shot);
    s->Pause();  // holds the one-shot with the clip
    ExpectNear(Mix(2), {0, 0});
    s->UnPause();
    s->Stop();  // ends it
    ExpectNear(Mix(2), {0, 0});
    EXPECT_EQ(mixer.oneShotCount(), 0);
}

TEST_F(AudioMixTest, WhenAllVoicesAreBusyTheOldestOneShotMakesRoom) {
    // Never played itself, so the mix below holds nothing but one-shots.
    AudioSource* s = Source({0});
    std::shared_ptr<AudioClip> longShot = AudioClip::Create("long", kRate, 1, std::vector<float>(1000, 0.001f));
    std::shared_ptr<AudioClip> loud = AudioClip::Create("loud", kRate, 1, {0.5f});
    for (int i = 0; i < 40; ++i) s->PlayOneShot(longShot);
    s->PlayOneShot(loud);
    EXPECT_EQ(mixer.oneShotCount(), 32);
    // With 32 voices in use, each further shot replaces the oldest, so the loud one plays beside
    // 31 long ones.
    ExpectNear(Mix(1), {0.5f + 31 * 0.001f});
}

TEST_F(AudioMixTest, WithADeviceAttachedOnlyMixMovesPlaybackOn) {
    AudioSource* s = Source(std::vector<float>(8000, 0.5f));
    s->Play();
    world.Step(0.25f);
    EXPECT_EQ(s->timeSamples(), 0);
    Mix(100);
    EXPECT_EQ(s->timeSamples(), 100);
    mixer.DetachDevice();
    world.Step(0.25f);
    // Once detached, the step counts again: 0.25 s at 8000 Hz adds 2000 frames to the 100 already
    // mixed.
    EXPECT_EQ(s->timeSamples(), 2100);
}

TEST_F(AudioMixTest, BadBuffersAreIgnored) {
    Source({0.5f})->Play();
    mixer.Mix(nullptr, 16, 2, kRate);
    std::vector<float> out(4, 9.0f);
    // A rate of 0 plays nothing but still clears the buffer, so the 9s turn into silence.
    mixer.Mix(out.data(), 2, 2, 0);
    ExpectNear(out, {0, 0, 0, 0});
}

// The audio thread mixes while the game starts, stops and destroys sources; under the sanitizers this
// shows that the mixer never touches a freed source or clip.
TEST_F(AudioMixTest, MixingOnAnAudioThreadWhileTheGameChangesItsSources) {
    std::atomic<bool> done = false;
    std::atomic<bool> inRange = true;
    // Lets the game side wait until the audio thread has really mixed once, so that the two
    // overlap.
    std::atomic<int> mixes = 0;
    std::thread audio([&] {
        std::vector<float> out(256 * 2);
        while (!done) {
            mixer.Mix(out.data(), 256, 2, 44100);
            ++mixes;
            for (float v : out)
                if (v < -1 || v > 1) inRange = false;
            std::this_thread::sleep_for(std::chrono::microseconds(500));  // a device asks now and then
        }
    });
    while (mixes == 0) std::this_thread::yield();
    std::shared_ptr<AudioClip> shot = AudioClip::Create("shot", 22050, 1, std::vector<float>(500, 0.7f));
    for (int frame = 0; frame < 300; ++frame) {
        AudioSource* s = Source(std::vector<float>(300, 0.6f), 1, frame % 2 == 0);
        s->Play();
        s->PlayOneShot(shot);
        s->volume = 0.5f;
        if (frame % 3 == 0) Destroy(s->gameObject());
        // On frames divisible by 15 the source was passed to Destroy just above, so this write
        // relies on the object staying in memory until the step.
        if (frame % 5 == 0) s->clip = nullptr;
        world.Step(1.0f / 60);
    }
    done = true;
    // The thread uses the mixer by reference, so it has to end before the fixture's world does.
    audio.join();
    EXPECT_TRUE(inRange);
    // Of 300 sources, every third was destroyed, which leaves 200. Those that ended or lost their
    // clip still count.
    EXPECT_EQ(mixer.sourceCount(), 200);
}
