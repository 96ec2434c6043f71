#include "audio/SoundSynth.h"

#include <benchmark/benchmark.h>

#include <memory>

using Quillfen::SoundSynth;

namespace {

// Everything the game synthesises at start-up: the three effects and the two music loops.
void BM_SynthesiseAllClips(benchmark::State& state) {
    for (auto _ : state) {
        auto sounds = SoundSynth::Sounds();
        auto music = SoundSynth::Music();
        benchmark::DoNotOptimize(sounds.data());
        benchmark::DoNotOptimize(music.data());
    }
}
BENCHMARK(BM_SynthesiseAllClips)->Unit(benchmark::kMillisecond);

// Each clip on its own, to see where the time goes.
void BM_SynthesiseClip(benchmark::State& state, std::shared_ptr<Engine::AudioClip> (*make)()) {
    for (auto _ : state) benchmark::DoNotOptimize(make());
}
BENCHMARK_CAPTURE(BM_SynthesiseClip, ButtonPress, &SoundSynth::ButtonPress)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseClip, Pause, &SoundSynth::Pause)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseClip, Explosion, &SoundSynth::Explosion)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseClip, IntroLoop, &SoundSynth::IntroLoop)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseClip, GameLoop, &SoundSynth::GameLoop)->Unit(benchmark::kMillisecond);

}  // namespace
