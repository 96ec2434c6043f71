#include "AllocationCounter.h"

#include "platform/io/Http.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace Engine;

namespace {

// What the frame loop and game code do with preferences and HTTP on a frame where nothing changes:
// read and re-set a value, flush (clean), poll (idle).
void BM_IoIdleFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    std::string dir = (std::filesystem::temp_directory_path() / "vorlane-bench-XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    Paths::SetDataDirectory(dir);
    PlayerPrefs::ResetForTests();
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

    PlayerPrefs::ResetForTests();
    Paths::SetDataDirectory({});
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_IoIdleFrame);

}  // namespace
