#include "audio/SoundSynth.h"

#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

using Engine::AudioClip;
using Quillfen::SoundSynth;

namespace {

using Clips = std::vector<std::shared_ptr<AudioClip>>;

// Synthesis is slow in the sanitizer build, so the suite makes the clips once.
class SoundSynthTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sounds_ = SoundSynth::Sounds();
        music_ = SoundSynth::Music();
        feedback_ = {SoundSynth::Coin(), SoundSynth::Gem(), SoundSynth::Impact()};
    }

    // Every clip: the sound manager's effects, its music, then the vehicle's own effects.
    static std::vector<const AudioClip*> All() {
        std::vector<const AudioClip*> all;
        for (const Clips* list : {&sounds_, &music_, &feedback_})
            for (const auto& c : *list) all.push_back(c.get());
        return all;
    }
    // The clip of that name; the names themselves are checked by the first test.
    static const AudioClip& Named(const std::string& name) {
        for (const AudioClip* c : All())
            if (c->name == name) return *c;
        return *sounds_.front();
    }

    static int Frame(const AudioClip& c, double seconds) { return static_cast<int>(seconds * c.frequency()); }

    static double Rms(const AudioClip& c, int from, int to) {
        double sum = 0;
        for (int i = from; i < to; ++i) sum += static_cast<double>(c.Sample(i, 0)) * c.Sample(i, 0);
        return std::sqrt(sum / (to - from));
    }

    // Sign changes per second: a rough measure of how bright a sound is.
    static double CrossingRate(const AudioClip& c, int from, int to) {
        int crossings = 0;
        for (int i = from + 1; i < to; ++i) crossings += (c.Sample(i, 0) >= 0) != (c.Sample(i - 1, 0) >= 0);
        return crossings * static_cast<double>(c.frequency()) / (to - from);
    }

    // How much the loudness moves over 20 ms windows (standard deviation over mean): a beat moves it.
    static double Pulse(const AudioClip& c) {
        const int window = c.frequency() / 50;
        std::vector<double> levels;
        for (int i = 0; i + window <= c.samples(); i += window) levels.push_back(Rms(c, i, i + window));
        double mean = 0, var = 0;
        for (double l : levels) mean += l;
        mean /= static_cast<double>(levels.size());
        for (double l : levels) var += (l - mean) * (l - mean);
        return std::sqrt(var / static_cast<double>(levels.size())) / mean;
    }

    static inline Clips sounds_;
    static inline Clips music_;
    static inline Clips feedback_;
};

std::vector<std::string> Names(const Clips& clips) {
    std::vector<std::string> names;
    for (const auto& c : clips) names.push_back(c->name);
    return names;
}

}  // namespace

TEST_F(SoundSynthTest, MakesTheClipsTheGamePlaysAsCleanMonoSound) {
    EXPECT_EQ(Names(sounds_), (std::vector<std::string>{"ButtonPress", "Pause", "Explosion"}));
    EXPECT_EQ(Names(music_), (std::vector<std::string>{"IntroLoop", "GameLoop"}));
    EXPECT_EQ(Names(feedback_), (std::vector<std::string>{"Coin", "Gem", "Impact"}));
    for (const AudioClip* c : All()) {
        SCOPED_TRACE(c->name);
        EXPECT_EQ(c->channels(), 1);
        EXPECT_EQ(c->frequency(), SoundSynth::kFrequency);
        float peak = 0;
        for (float s : c->data()) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.3f);  // clearly audible, and
        EXPECT_LE(peak, 0.9f);  // headroom for a few sounds at once
    }
    // An effect starts and ends in silence, so it never clicks on or off.
    for (const Clips* effects : {&sounds_, &feedback_})
        for (const auto& c : *effects) {
            EXPECT_EQ(c->Sample(0, 0), 0) << c->name;
            EXPECT_NEAR(c->Sample(c->samples() - 1, 0), 0, 1e-4f) << c->name;
        }
}

TEST_F(SoundSynthTest, MusicLoopsJoinWithoutAClick) {
    for (const auto& c : music_) {
        SCOPED_TRACE(c->name);
        EXPECT_GE(c->length(), 3.0f);
        EXPECT_LE(c->length(), 12.0f);
        // The clip read as the mixer loops it: the last sample is followed by the first.
        const std::vector<float>& d = c->data();
        const long n = static_cast<long>(d.size());
        const auto at = [&](long i) { return d[static_cast<size_t>(((i % n) + n) % n)]; };
        std::vector<float> steps, bends;
        for (long i = 1; i < n - 1; ++i) {
            steps.push_back(std::abs(at(i) - at(i - 1)));
            bends.push_back(std::abs(at(i + 1) - 2 * at(i) + at(i - 1)));
        }
        const auto median = [](std::vector<float> v) {
            std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
            return v[v.size() / 2];
        };
        // Across the join the wave moves by no more than a typical step, and its slope does not
        // break either (a cut that happens to land near zero still bends sharply).
        EXPECT_LE(std::abs(at(0) - at(-1)), median(steps));
        const float typicalBend = median(bends);
        EXPECT_LE(std::abs(at(1) - 2 * at(0) + at(-1)), 2 * typicalBend);
        EXPECT_LE(std::abs(at(0) - 2 * at(-1) + at(-2)), 2 * typicalBend);
        // The music is playing at the join, not fading in or out of silence around it.
        EXPECT_GT(Rms(*c, c->samples() - c->frequency() / 10, c->samples()), 0.02);
        EXPECT_GT(Rms(*c, 0, c->frequency() / 10), 0.02);
    }
}

TEST_F(SoundSynthTest, EachClipSoundsLikeWhatItIsFor) {
    std::map<int, std::string> byLength;
    for (const AudioClip* c : All()) EXPECT_TRUE(byLength.emplace(c->samples(), c->name).second) << c->name;

    const AudioClip& click = Named("ButtonPress");
    EXPECT_LT(click.length(), 0.1f);

    // The chime's second note strikes about 0.13 s in: louder just after than just before.
    const AudioClip& chime = Named("Pause");
    EXPECT_GT(Rms(chime, Frame(chime, 0.13), Frame(chime, 0.18)), 1.5 * Rms(chime, Frame(chime, 0.08), Frame(chime, 0.13)));

    // The explosion is the longest effect, dies away, and its tail is a low rumble.
    const AudioClip& boom = Named("Explosion");
    EXPECT_GT(boom.length(), chime.length());
    EXPECT_GT(Rms(boom, 0, Frame(boom, 0.1)), 20 * Rms(boom, boom.samples() - Frame(boom, 0.3), boom.samples()));
    EXPECT_LT(CrossingRate(boom, boom.samples() / 2, boom.samples()), 0.5 * CrossingRate(chime, 0, chime.samples()));

    // The run's music pulses with a beat; the menu's music flows.
    EXPECT_GT(Pulse(Named("GameLoop")), 2.5 * Pulse(Named("IntroLoop")));

    // Pickups ping short, so a row of them stays a row of notes; a gem rings on longer; a survived
    // hit knocks, noisier than the ping and far shorter than the explosion.
    const AudioClip& coin = Named("Coin");
    const AudioClip& gem = Named("Gem");
    const AudioClip& knock = Named("Impact");
    EXPECT_LT(coin.length(), 0.3f);
    EXPECT_GT(gem.length(), coin.length());
    // The second note of the coin, a fourth up, strikes 55 ms in.
    EXPECT_GT(CrossingRate(coin, Frame(coin, 0.07), Frame(coin, 0.12)), 1.2 * CrossingRate(coin, 0, Frame(coin, 0.05)));
    EXPECT_LT(knock.length(), 0.5f * boom.length());
    EXPECT_GT(CrossingRate(knock, 0, Frame(knock, 0.1)), CrossingRate(coin, 0, Frame(coin, 0.1)));
}

TEST_F(SoundSynthTest, IsTheSameEveryTimeAndLeavesTheGameRandomSequenceAlone) {
    Engine::Random::InitState(1234);
    const float expected = Engine::Random::value();
    Engine::Random::InitState(1234);
    const Clips sounds = SoundSynth::Sounds();
    const Clips music = SoundSynth::Music();
    EXPECT_EQ(Engine::Random::value(), expected);
    ASSERT_EQ(sounds.size(), sounds_.size());
    ASSERT_EQ(music.size(), music_.size());
    for (size_t i = 0; i < sounds.size(); ++i) EXPECT_EQ(sounds[i]->data(), sounds_[i]->data());
    for (size_t i = 0; i < music.size(); ++i) EXPECT_EQ(music[i]->data(), music_[i]->data());
}

// The menus' widgets' own sounds: a whoosh about as long as a slide that brightens as it comes, and
// a tick short enough to repeat many times a second, silent after its click.
TEST_F(SoundSynthTest, TheWidgetSoundsAreAWhooshAndATick) {
    const auto whoosh = SoundSynth::Slide();
    const auto tick = SoundSynth::CountTick();
    EXPECT_EQ(whoosh->name, "Slide");
    EXPECT_EQ(tick->name, "CountTick");
    for (const auto& c : {whoosh, tick}) {
        SCOPED_TRACE(c->name);
        EXPECT_EQ(c->channels(), 1);
        EXPECT_EQ(c->frequency(), SoundSynth::kFrequency);
        float peak = 0;
        for (float s : c->data()) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.2f);
        EXPECT_LE(peak, 0.5f) << "under the buttons' click and the music";
        EXPECT_EQ(c->Sample(0, 0), 0);
        EXPECT_NEAR(c->Sample(c->samples() - 1, 0), 0, 1e-4f);
    }
    EXPECT_GT(whoosh->length(), 0.2f);
    EXPECT_LT(whoosh->length(), 0.4f);
    // How much of its energy moves from one sample to the next: a brighter sound changes faster.
    const auto brightness = [&](int from, int to) {
        double change = 0, energy = 0;
        for (int i = from + 1; i < to; ++i) {
            const double d = whoosh->Sample(i, 0) - whoosh->Sample(i - 1, 0);
            change += d * d;
            energy += static_cast<double>(whoosh->Sample(i, 0)) * whoosh->Sample(i, 0);
        }
        return std::sqrt(change / energy);
    };
    const int third = whoosh->samples() / 3;
    EXPECT_GT(brightness(2 * third, whoosh->samples()), 1.3 * brightness(0, third));

    EXPECT_LT(tick->length(), 0.1f);
    EXPECT_GT(Rms(*tick, 0, Frame(*tick, 0.03)), 0.05);
    EXPECT_LT(Rms(*tick, Frame(*tick, 0.035), tick->samples()), 1e-4);
}
