#include "audio/SoundSynth.h"

#include "audio/SynthBuffer.h"

#include <array>
#include <cmath>

namespace Quillfen {
namespace {

constexpr int kRate = SoundSynth::kFrequency;
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 4;
constexpr int kIntroBpm = 90;
constexpr int kGameBpm = 150;
// A whole number of samples per eighth note: every note lands on a sample and a loop of whole bars
// closes exactly, so the music runs on round its end with no click.
static_assert(kRate * 60 % (kIntroBpm * 2) == 0 && kRate * 60 % (kGameBpm * 4) == 0);

int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

float Pitch(int midiNote) { return 440.0f * std::exp2(static_cast<float>(midiNote - 69) / 12.0f); }

// A bar of the harmony: the bass note and a close triad above it (MIDI note numbers).
struct Chord {
    int bass;
    std::array<int, 3> triad;
};

constexpr Chord kAm{45, {57, 60, 64}};
constexpr Chord kF{41, {57, 60, 65}};
constexpr Chord kC{48, {55, 60, 64}};
constexpr Chord kG{43, {55, 59, 62}};

// Bars of whole beats, laid into a looping buffer.
class Score {
public:
    explicit Score(int bpm, uint32_t noiseSeed)
        : beat_(kRate * 60 / bpm), buffer_(kRate, beat_ * kBeatsPerBar * kBars, true, noiseSeed) {}

    float beatSeconds() const { return static_cast<float>(beat_) / kRate; }
    void At(float beat, const Tone& tone) { buffer_.Add(tone, static_cast<int>(std::lround(beat * beat_))); }
    void At(float beat, const NoiseBurst& noise) { buffer_.Add(noise, static_cast<int>(std::lround(beat * beat_))); }
    std::shared_ptr<Engine::AudioClip> Finish(const char* name, float peak) {
        buffer_.Normalize(peak);
        return buffer_.TakeClip(name);
    }

private:
    int beat_;
    SynthBuffer buffer_;
};

constexpr float kMusicPeak = 0.5f;

}  // namespace

std::vector<std::shared_ptr<Engine::AudioClip>> SoundSynth::Sounds() { return {ButtonPress(), Pause(), Explosion()}; }

std::vector<std::shared_ptr<Engine::AudioClip>> SoundSynth::Music() { return {IntroLoop(), GameLoop()}; }

std::shared_ptr<Engine::AudioClip> SoundSynth::ButtonPress() {
    SynthBuffer b(kRate, Frames(0.05), false, 0x5eed01u);
    // A short falling blip with a breath of noise on its edge: felt more than heard.
    b.Add(Tone{.frequency = 1500, .endFrequency = 1000, .seconds = 0.045f, .attack = 0.0015f, .decay = 60,
               .release = 0.01f, .gain = 0.5f, .partials = {1, 0.2f}},
          0);
    b.Add(NoiseBurst{.seconds = 0.012f, .attack = 0.0005f, .decay = 250, .release = 0.004f, .gain = 0.12f,
                     .lowpassFrom = 6000},
          0);
    b.Normalize(0.6f);
    return b.TakeClip("ButtonPress");
}

std::shared_ptr<Engine::AudioClip> SoundSynth::Pause() {
    constexpr float kSecondNote = 0.13f;
    constexpr float kRing = 0.55f;
    SynthBuffer b(kRate, Frames(kSecondNote + kRing), false, 0x5eed02u);
    // A rising fifth, E5 then B5, each a bell: a soft body and a quickly fading inharmonic shimmer.
    for (const auto& [note, start] : {std::pair{76, 0.0f}, std::pair{83, kSecondNote}}) {
        const float f = Pitch(note);
        b.Add(Tone{.frequency = f, .seconds = kRing, .attack = 0.002f, .decay = 6, .release = 0.05f, .gain = 0.35f,
                   .partials = {1, 0.25f, 0.08f}},
              Frames(start));
        b.Add(Tone{.frequency = f * 2.76f, .seconds = 0.3f, .attack = 0.002f, .decay = 18, .release = 0.05f,
                   .gain = 0.06f},
              Frames(start));
    }
    b.Normalize(0.7f);
    return b.TakeClip("Pause");
}

std::shared_ptr<Engine::AudioClip> SoundSynth::Explosion() {
    constexpr float kLength = 1.3f;
    SynthBuffer b(kRate, Frames(kLength), false, 0x5eed03u);
    // A sharp crack, a roar whose brightness falls away, and a low tone dropping under it.
    b.Add(NoiseBurst{.seconds = 0.06f, .attack = 0.0005f, .decay = 40, .release = 0.01f, .gain = 0.4f}, 0);
    b.Add(NoiseBurst{.seconds = kLength, .attack = 0.002f, .decay = 3.2f, .release = 0.15f, .gain = 0.8f,
                     .lowpassFrom = 4000, .lowpassTo = 120},
          0);
    b.Add(Tone{.frequency = 120, .endFrequency = 30, .seconds = 1.2f, .attack = 0.004f, .decay = 2.8f,
               .release = 0.15f, .gain = 0.7f, .partials = {1, 0.4f, 0.15f}},
          0);
    b.Normalize(0.9f);
    return b.TakeClip("Explosion");
}

std::shared_ptr<Engine::AudioClip> SoundSynth::Slide() {
    constexpr float kLength = 0.28f;  // about one slide across the screen
    SynthBuffer b(kRate, Frames(kLength), false, 0x5eed06u);
    // Air rushing past: soft noise whose brightness rises as the widget comes in.
    b.Add(NoiseBurst{.seconds = kLength, .attack = 0.09f, .decay = 4, .release = 0.12f, .gain = 0.6f,
                     .lowpassFrom = 350, .lowpassTo = 6000, .highpass = 200},
          0);
    b.Normalize(0.45f);
    return b.TakeClip("Slide");
}

std::shared_ptr<Engine::AudioClip> SoundSynth::CountTick() {
    // The tick and a little silence after it: played back to back, about fourteen ticks a second.
    SynthBuffer b(kRate, Frames(0.07), false, 0x5eed07u);
    b.Add(Tone{.frequency = 2600, .endFrequency = 2100, .seconds = 0.03f, .attack = 0.001f, .decay = 90,
               .release = 0.008f, .gain = 0.5f, .partials = {1, 0.3f}},
          0);
    b.Normalize(0.35f);
    return b.TakeClip("CountTick");
}

std::shared_ptr<Engine::AudioClip> SoundSynth::IntroLoop() {
    Score s(kIntroBpm, 0x5eed04u);
    const float bar = s.beatSeconds() * kBeatsPerBar;
    const std::array<Chord, kBars> chords{kAm, kF, kC, kG};
    // Slow-swelling pads that overlap into the next bar, a soft bass on beats 1 and 3 and a gentle
    // bell arpeggio in eighths.
    constexpr std::array<int, 8> kArpeggio{0, 1, 2, 1, 3, 2, 1, 2};
    for (int b = 0; b < kBars; ++b) {
        const Chord& c = chords[b];
        const float start = static_cast<float>(b * kBeatsPerBar);
        for (int note : c.triad)
            s.At(start, Tone{.frequency = Pitch(note), .seconds = bar + 0.8f, .attack = 0.5f, .release = 0.8f,
                             .gain = 0.1f, .partials = {1, 0.2f, 0.06f}});
        for (int half = 0; half < 2; ++half)
            s.At(start + 2.0f * static_cast<float>(half),
                 Tone{.frequency = Pitch(c.bass), .seconds = 2 * s.beatSeconds() + 0.3f, .attack = 0.02f,
                      .decay = 1.2f, .release = 0.3f, .gain = half == 0 ? 0.22f : 0.16f, .partials = {1, 0.35f, 0.1f}});
        const std::array<int, 4> tones{c.triad[0] + 12, c.triad[1] + 12, c.triad[2] + 12, c.triad[0] + 24};
        for (int e = 0; e < 8; ++e)
            s.At(start + 0.5f * static_cast<float>(e),
                 Tone{.frequency = Pitch(tones[kArpeggio[e]]), .seconds = 0.9f, .attack = 0.003f, .decay = 3.5f,
                      .release = 0.2f, .gain = 0.07f, .partials = {1, 0.12f, 0.04f}});
    }
    return s.Finish("IntroLoop", kMusicPeak);
}

std::shared_ptr<Engine::AudioClip> SoundSynth::GameLoop() {
    Score s(kGameBpm, 0x5eed05u);
    const float bar = s.beatSeconds() * kBeatsPerBar;
    const float eighth = s.beatSeconds() / 2;
    const std::array<Chord, kBars> chords{kAm, kAm, kF, kG};
    // Four-on-the-floor kick, snare on 2 and 4, off-beat hats, a pumping saw-like bass in eighths, a
    // square-like arpeggio in sixteenths and a quiet pad holding the harmony together.
    constexpr std::array<int, 8> kBassLine{0, 0, 12, 0, 0, 12, 0, 7};
    for (int b = 0; b < kBars; ++b) {
        const Chord& c = chords[b];
        const float start = static_cast<float>(b * kBeatsPerBar);
        for (int beat = 0; beat < kBeatsPerBar; ++beat) {
            const float at = start + static_cast<float>(beat);
            s.At(at, Tone{.frequency = 150, .endFrequency = 45, .seconds = 0.22f, .attack = 0.001f, .decay = 14,
                          .release = 0.03f, .gain = 0.55f, .partials = {1, 0.1f}});
            if (beat % 2 == 1) {
                s.At(at, NoiseBurst{.seconds = 0.16f, .attack = 0.001f, .decay = 22, .release = 0.03f, .gain = 0.22f,
                                    .lowpassFrom = 5000, .highpass = 700});
                s.At(at, Tone{.frequency = 200, .endFrequency = 150, .seconds = 0.12f, .attack = 0.001f, .decay = 28,
                              .release = 0.02f, .gain = 0.16f});
            }
            s.At(at + 0.5f, NoiseBurst{.seconds = 0.05f, .attack = 0.0005f, .decay = 70, .release = 0.01f,
                                       .gain = 0.08f, .highpass = 7000});
        }
        for (int e = 0; e < 8; ++e)
            s.At(start + 0.5f * static_cast<float>(e),
                 Tone{.frequency = Pitch(c.bass + kBassLine[e]), .seconds = eighth * 0.9f, .attack = 0.003f,
                      .decay = 5, .release = 0.03f, .gain = 0.22f, .partials = {1, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f}});
        const std::array<int, 4> tones{c.triad[0] + 12, c.triad[1] + 12, c.triad[2] + 12, c.triad[0] + 24};
        for (int q = 0; q < 16; ++q)
            s.At(start + 0.25f * static_cast<float>(q),
                 Tone{.frequency = Pitch(tones[q % 4]), .seconds = 0.11f, .attack = 0.002f, .decay = 12,
                      .release = 0.02f, .gain = 0.06f, .partials = {1, 0, 0.33f, 0, 0.2f}});
        for (int note : c.triad)
            s.At(start, Tone{.frequency = Pitch(note), .seconds = bar + 0.3f, .attack = 0.2f, .release = 0.3f,
                             .gain = 0.04f, .partials = {1, 0.2f}});
    }
    return s.Finish("GameLoop", kMusicPeak);
}

std::shared_ptr<Engine::AudioClip> SoundSynth::Coin() {
    constexpr float kSecondNote = 0.055f;
    SynthBuffer b(kRate, Frames(kSecondNote + 0.2), false, 0x5eed06u);
    // B5 then E6, hollow square-like notes that ring briefly: the arcade coin everybody knows.
    for (const auto& [note, start] : {std::pair{83, 0.0f}, std::pair{88, kSecondNote}})
        b.Add(Tone{.frequency = Pitch(note), .seconds = start > 0 ? 0.2f : kSecondNote + 0.01f, .attack = 0.001f,
                   .decay = 14, .release = 0.03f, .gain = 0.4f, .partials = {1, 0, 0.3f, 0, 0.12f}},
              Frames(start));
    b.Normalize(0.55f);
    return b.TakeClip("Coin");
}

std::shared_ptr<Engine::AudioClip> SoundSynth::Gem() {
    constexpr float kStep = 0.06f;
    SynthBuffer b(kRate, Frames(2 * kStep + 0.5), false, 0x5eed07u);
    // A quick rising triad, G6 B6 D7, each a small bell with a glassy overtone, over a breath of
    // bright noise.
    int i = 0;
    for (const int note : {91, 95, 98}) {
        const float start = kStep * static_cast<float>(i++);
        const float f = Pitch(note);
        b.Add(Tone{.frequency = f, .seconds = 0.45f, .attack = 0.002f, .decay = 7, .release = 0.05f, .gain = 0.3f,
                   .partials = {1, 0.2f, 0.05f}},
              Frames(start));
        b.Add(Tone{.frequency = f * 2.76f, .seconds = 0.2f, .attack = 0.002f, .decay = 20, .release = 0.04f, .gain = 0.05f},
              Frames(start));
    }
    b.Add(NoiseBurst{.seconds = 0.12f, .attack = 0.004f, .decay = 25, .release = 0.03f, .gain = 0.05f, .highpass = 6000},
          0);
    b.Normalize(0.6f);
    return b.TakeClip("Gem");
}

std::shared_ptr<Engine::AudioClip> SoundSynth::Impact() {
    constexpr float kLength = 0.3f;
    SynthBuffer b(kRate, Frames(kLength), false, 0x5eed08u);
    // A dull thud, a scrape of bright noise and two inharmonic rings: metal glancing off metal.
    b.Add(Tone{.frequency = 160, .endFrequency = 70, .seconds = 0.15f, .attack = 0.001f, .decay = 25, .release = 0.02f,
               .gain = 0.5f},
          0);
    b.Add(NoiseBurst{.seconds = kLength, .attack = 0.001f, .decay = 16, .release = 0.05f, .gain = 0.35f,
                     .lowpassFrom = 9000, .lowpassTo = 2500, .highpass = 1200},
          0);
    for (const float f : {610.0f, 1683.0f})
        b.Add(Tone{.frequency = f, .seconds = kLength, .attack = 0.001f, .decay = 14, .release = 0.05f, .gain = 0.12f}, 0);
    b.Normalize(0.7f);
    return b.TakeClip("Impact");
}

}  // namespace Quillfen
