#include "audio/SynthBuffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Quillfen {
namespace {

constexpr int kTableBits = 11;
constexpr size_t kWaveSize = size_t{1} << kTableBits;
constexpr int kFractionBits = 32 - kTableBits;
constexpr double kPhaseUnit = 4294967296.0;  // one cycle of a 32-bit phase, which wraps by itself

// One cycle of a waveform, with the first sample repeated at the end for interpolation.
using Wave = std::array<float, kWaveSize + 1>;

const float* SineTable() {
    static const Wave table = [] {
        Wave t{};
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<float>(std::sin(2 * std::numbers::pi * static_cast<double>(i) / kWaveSize));
        return t;
    }();
    return table.data();
}

// Reads a wave at a 32-bit phase with linear interpolation: well below audible error at this size.
inline float Lookup(const float* wave, uint32_t phase) {
    const uint32_t i = phase >> kFractionBits;
    const int fraction = static_cast<int>(phase & ((1u << kFractionBits) - 1));  // int converts faster than unsigned
    const float f = static_cast<float>(fraction) * (1.0f / (1u << kFractionBits));
    return wave[i] + (wave[i + 1] - wave[i]) * f;
}

// Linear attack, exponential decay and a linear release ending in exact silence on the last frame.
class Envelope {
public:
    Envelope(int frames, float attack, float decay, float release, int frequency)
        : frames_(frames),
          attackFrames_(std::max(1.0f, attack * static_cast<float>(frequency))),
          perAttackFrame_(1.0f / attackFrames_),
          perReleaseFrame_(1.0f / std::max(1.0f, release * static_cast<float>(frequency))),
          decayStep_(std::exp(-decay / static_cast<float>(frequency))) {}

    float At(int i) {
        const float rise = std::min(1.0f, static_cast<float>(i) * perAttackFrame_);
        const float fall = std::min(1.0f, static_cast<float>(frames_ - 1 - i) * perReleaseFrame_);
        const float value = rise * level_ * fall;
        if (static_cast<float>(i) >= attackFrames_) level_ *= decayStep_;
        return value;
    }
    // Past this the note is inaudible and need not be rendered.
    bool Faded() const { return level_ < 1e-5f; }

private:
    int frames_;
    float attackFrames_, perAttackFrame_, perReleaseFrame_, decayStep_;
    float level_ = 1;
};

float OnePoleCoefficient(double cutoff, int frequency) {
    return static_cast<float>(1 - std::exp(-2 * std::numbers::pi * cutoff / frequency));
}

}  // namespace

SynthBuffer::SynthBuffer(int frequency, int frames, bool loops, uint32_t noiseSeed)
    : frequency_(frequency), loops_(loops), noise_(noiseSeed), samples_(static_cast<size_t>(std::max(frames, 1))) {}

int SynthBuffer::FramesOf(double seconds) const { return static_cast<int>(std::lround(seconds * frequency_)); }

int SynthBuffer::Audible(int startFrame, int frames) const {
    if (loops_) return frames;
    return std::clamp(static_cast<int>(samples_.size()) - startFrame, 0, frames);
}

void SynthBuffer::Add(const Tone& tone, int startFrame) {
    const int frames = FramesOf(tone.seconds);
    const int audible = Audible(startFrame, frames);
    if (audible <= 0 || tone.frequency <= 0 || startFrame < 0) return;
    const double from = tone.frequency;
    const double to = tone.endFrequency > 0 ? tone.endFrequency : from;
    // Harmonics above half the sample rate would fold back as harsh aliases and are left out.
    const double highest = std::max(from, to);
    if (highest >= frequency_ / 2.0) return;
    const double glide = frames > 1 ? std::pow(to / from, 1.0 / (frames - 1)) : 1.0;
    // One cycle of the note's waveform, so each frame reads one table however many harmonics it has.
    const float* sine = SineTable();
    Wave wave{};
    for (size_t k = 0; k < tone.partials.size(); ++k) {
        const float amplitude = tone.partials[k];
        if (amplitude == 0 || static_cast<double>(k + 1) * highest >= frequency_ / 2.0) continue;
        for (size_t i = 0; i < kWaveSize; ++i) wave[i] += amplitude * sine[(i * (k + 1)) % kWaveSize];
    }
    wave[kWaveSize] = wave[0];

    Envelope envelope(frames, tone.attack, tone.decay, tone.release, frequency_);
    const float gain = tone.gain;
    const int n = static_cast<int>(samples_.size());
    float* const out = samples_.data();
    int at = startFrame % n;
    uint32_t phase = 0;
    double step = from / frequency_ * kPhaseUnit;
    // A held pitch steps by a constant, which keeps the common case free of a floating-point chain.
    const auto render = [&](auto next) {
        for (int i = 0; i < audible && !envelope.Faded(); ++i) {
            out[at] += gain * envelope.At(i) * Lookup(wave.data(), phase);
            if (++at == n) at = 0;
            phase += next();
        }
    };
    if (glide == 1.0) {
        const auto fixed = static_cast<uint32_t>(step);
        render([fixed] { return fixed; });
    } else {
        render([&step, glide] {
            const auto current = static_cast<uint32_t>(step);
            step *= glide;
            return current;
        });
    }
}

void SynthBuffer::Add(const NoiseBurst& burst, int startFrame) {
    const int frames = FramesOf(burst.seconds);
    const int audible = Audible(startFrame, frames);
    if (audible <= 0 || startFrame < 0) return;
    const bool lowpass = burst.lowpassFrom > 0;
    const double cutoffFrom = burst.lowpassFrom;
    const double cutoffTo = burst.lowpassTo > 0 ? burst.lowpassTo : cutoffFrom;
    const double sweep = lowpass && frames > 1 ? std::pow(cutoffTo / cutoffFrom, 1.0 / (frames - 1)) : 1.0;
    const float high = burst.highpass > 0 ? OnePoleCoefficient(burst.highpass, frequency_) : 0.0f;

    Envelope envelope(frames, burst.attack, burst.decay, burst.release, frequency_);
    double cutoff = cutoffFrom;
    float low = lowpass ? OnePoleCoefficient(cutoff, frequency_) : 0.0f;
    float lows = 0, filtered = 0;
    const int n = static_cast<int>(samples_.size());
    float* const out = samples_.data();
    int at = startFrame % n;
    for (int i = 0; i < audible && !envelope.Faded(); ++i) {
        float x = noise_.Next();
        if (high > 0) {
            lows += high * (x - lows);
            x -= lows;
        }
        if (lowpass) {
            filtered += low * (x - filtered);
            x = filtered;
            if (sweep != 1.0) {
                cutoff *= sweep;
                low = OnePoleCoefficient(cutoff, frequency_);
            }
        }
        out[at] += burst.gain * envelope.At(i) * x;
        if (++at == n) at = 0;
    }
}

void SynthBuffer::Normalize(float peak) {
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0) return;
    const float scale = peak / loudest;
    for (float& s : samples_) s *= scale;
}

std::shared_ptr<Engine::AudioClip> SynthBuffer::TakeClip(std::string name) {
    return Engine::AudioClip::Create(std::move(name), frequency_, 1, std::move(samples_));
}

}  // namespace Quillfen
