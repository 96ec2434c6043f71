#include "AllocationCounter.h"

#include "platform/io/Http.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Preferences in a new folder of their own; empty (and the benchmark skipped) when it cannot be made.
std::string FreshDataDirectory(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    std::string dir = (std::filesystem::temp_directory_path() / "vorlane-bench-XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return {};
    }
    Paths::SetDataDirectory(dir);
    PlayerPrefs::ResetForTests();
    return dir;
}

void DropDataDirectory(const std::string& dir) {
    PlayerPrefs::ResetForTests();
    Paths::SetDataDirectory({});
    std::filesystem::remove_all(dir);
}

// What the frame loop and game code do with preferences and HTTP on a frame where nothing changes:
// read and re-set a value, flush (clean), poll (idle).
void BM_IoIdleFrame(benchmark::State& state) {
    const std::string dir = FreshDataDirectory(state);
    if (dir.empty()) return;
    PlayerPrefs::SetFloat("RecordDistance", 120.5f);
    PlayerPrefs::FlushIfDirty();
    Http::Poll();

    const uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        const float record = PlayerPrefs::GetFloat("RecordDistance");
        PlayerPrefs::SetFloat("RecordDistance", record);
        benchmark::DoNotOptimize(PlayerPrefs::GetInt("gameOver"));
        PlayerPrefs::FlushIfDirty();
        Http::Poll();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(state.iterations());

    DropDataDirectory(dir);
}
BENCHMARK(BM_IoIdleFrame);

// The save at the end of a frame that beats the record: one changed float, among the entries a
// player's file holds (plain ones and the protected store's hashed pairs), reaching the disk. Every
// save is timed on its own, so the rare expensive one (a fold, a write-back) shows in the worst.
void BM_PrefsSave(benchmark::State& state) {
    const std::string dir = FreshDataDirectory(state);
    if (dir.empty()) return;
    for (int i = 0; i < 12; ++i) {
        const std::string n = std::to_string(i);
        PlayerPrefs::SetInt("0123456789abcdef0123456789abcd" + n, 1493071559 + i);
        PlayerPrefs::SetString("fedcba9876543210fedcba98765432" + n, "00112233445566778899aabbccddeeff");
    }
    PlayerPrefs::SetInt("gameOver", 41);
    PlayerPrefs::SetInt("level", 7);
    PlayerPrefs::SetFloat("TotalDistanceKM", 12.5f);
    PlayerPrefs::SetString("LanguageCode", "en");
    PlayerPrefs::Save();

    std::vector<double> us;
    us.reserve(static_cast<size_t>(state.max_iterations));
    float record = 100;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        PlayerPrefs::SetFloat("RecordDistance", record += 0.37f);
        PlayerPrefs::FlushIfDirty();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["worst_us"] = us.back();

    DropDataDirectory(dir);
}
// A fixed count: about three and a half minutes of 60 Hz frames, all beating the record.
BENCHMARK(BM_PrefsSave)->Iterations(12000);

}  // namespace
