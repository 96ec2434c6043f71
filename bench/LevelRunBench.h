#pragma once

#include "platform/core/World.h"

#include <filesystem>
#include <functional>
#include <memory>

// A level run of the whole game scene for the frame benchmarks: level 60 (a long plan), a returning
// player (no consent form), the vehicle invincible so the run never ends early, started and brought up
// to speed before the first measured frame. Saved data goes to $BENCH_DATA (default /tmp).
class LevelRunBench {
public:
    // Runs one frame of the world; a benchmark that measures starts too passes its own.
    using FrameStep = std::function<void(Engine::World&)>;

    // `recordRun`: the record is in reach, so every frame saves it; otherwise it is out of reach.
    // `startStep` runs the frames of starting and restarting a level; the first start is pressed after
    // `menuFrames` frames of the menus.
    explicit LevelRunBench(const char* name, bool recordRun, FrameStep startStep = {}, int menuFrames = 120);
    ~LevelRunBench();
    LevelRunBench(const LevelRunBench&) = delete;
    LevelRunBench& operator=(const LevelRunBench&) = delete;

    Engine::World& world() { return *world_; }
    bool started() const;
    // After a win: back to the menu and the level started again, up to speed.
    void Restart();

private:
    void StartLevel();

    void Step();

    std::filesystem::path data_;
    std::unique_ptr<Engine::World> world_;
    FrameStep startStep_;
};
