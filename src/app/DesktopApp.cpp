/*
 * Plays the game in a window from start-up to shutdown and reports the outcome as an exit code.
 * Each pass of the loop feeds SDL events to the controls, adds input from the script and the
 * pilot, updates the world, draws the scene and then the UI, takes the screenshots that are due,
 * swaps and ends the frame. The screen, layout, controls and canvases must agree on the window
 * size, so one lambda updates them together. Ending the run only clears a flag, so the frame in
 * progress is still completed.
 */
#include "app/DesktopApp.h"

#include "app/AudioDevice.h"
#include "app/Autopilot.h"
#include "app/CanvasLayout.h"
#include "app/DesktopControls.h"
#include "app/SceneRenderer.h"
#include "app/ScriptPlayer.h"
#include "app/SdlInput.h"
#include "app/TextRasterizer.h"
#include "app/UiRenderer.h"
#include "app/Window.h"
#include "flow/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Screen.h"
#include "platform/random/Random.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace Desktop {
namespace {

using Clock = std::chrono::steady_clock;

// A run never goes on unseen: like a phone game sent to the background, it pauses (music too) when
// the window loses the focus, and waits on its pause screen for the player.
void PauseRun() {
    if (auto* game = Quillfen::Vorlane::GameManager::instance()) game->PauseGame();
}

// Sorts the caller's times in place, so their frame order is lost. The list stays empty in a run
// without a frame limit, and then nothing is printed.
void PrintFrameTimes(std::vector<double>& ms, const SceneRenderer& scene) {
    if (ms.empty()) return;
    double total = 0;
    for (const double m : ms) total += m;
    std::sort(ms.begin(), ms.end());
    const double mean = total / static_cast<double>(ms.size());
    // The list is sorted by now, so a percentile is just an index: 200 frames read entry 190, a
    // single frame reads entry 0.
    const double p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    Engine::Log::Info("frames: {} rendered, {:.3f} ms per frame on average ({:.1f} fps), median {:.3f} ms, 95th "
                      "percentile {:.3f} ms, worst {:.3f} ms; the last frame drew {} triangles in {} draw calls",
                      ms.size(), mean, 1000.0 / mean, ms[ms.size() / 2], p95, ms.back(), scene.trianglesLastFrame(),
                      scene.drawnLastFrame());
}

}  // namespace

int DesktopApp::Run() {
    std::optional<InputScript> script;
    // Loaded before SDL starts, so an unreadable script returns with nothing to shut down.
    if (!options_.script.empty() && !(script = InputScript::Load(options_.script))) return 1;

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Engine::Log::Error("Window: SDL video does not start: {}", SDL_GetError());
        return 2;
    }
    // The block below closes before SDL_Quit, so the window, renderers and audio device are
    // destroyed while SDL is still up.
    int result = 0;
    {
        // Measuring frames needs them unpaced.
        Window window("Vorlane", options_.windowWidth, options_.windowHeight, options_.frames == 0);
        if (!window.valid()) {
            result = 2;
        } else {
            SceneRenderer scene;
            TextRasterizer texts;
            UiRenderer ui(texts);
            AudioDevice audio(world_.Get<Engine::AudioSystem>());
            SdlInput sdlInput;
            DesktopControls controls;
            // The controls keep this raw pointer; texts is declared before them and so is
            // destroyed after them.
            controls.SetTexts(&texts);
            std::optional<ScriptPlayer> player;
            // The script is moved from here, so later code tests player, not script.
            if (script) player.emplace(std::move(*script), controls);
            std::optional<Headless::Autopilot> pilot;
            if (options_.autopilotSkill)
                pilot.emplace(Headless::Autopilot::Settings{.skill = *options_.autopilotSkill,
                                                            .seed = Engine::Random::seed() ^ 0x5f3759dfu,
                                                            .useMenus = false});

            CanvasLayout layout(CanvasLayout::kDesignCanvas, window.pixelWidth(), window.pixelHeight());
            // The controls hold a copy of the layout, so a new one has to be handed over each time
            // or clicks would still be mapped with the old scale.
            auto applyWindowSize = [&] {
                Engine::Screen::SetSize(window.pixelWidth(), window.pixelHeight());
                layout = CanvasLayout(CanvasLayout::kDesignCanvas, window.pixelWidth(), window.pixelHeight());
                controls.SetLayout(layout);
                layout.FitCanvases();
            };
            applyWindowSize();

            // With any of these the world advances by the same step each frame, however long the
            // frame really took.
            const bool fixedStep = options_.fixedFrameRate > 0 || player || !options_.screenshots.empty() ||
                                   options_.frames > 0;
            const float step = 1.0f / (options_.fixedFrameRate > 0 ? options_.fixedFrameRate : 60.0f);
            size_t nextShot = 0;
            std::vector<double> frameMs;
            // A negative frame count would turn into a huge size_t, hence the max.
            frameMs.reserve(static_cast<size_t>(std::max(options_.frames, 0)));
            auto last = Clock::now();
            bool running = true;
            while (running) {
                const auto frameStart = Clock::now();
                SDL_Event event;
                while (SDL_PollEvent(&event)) {
                    if (event.type == SDL_QUIT) running = false;
                    if (event.type == SDL_WINDOWEVENT) {
                        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                            sdlInput.ReleaseAll(controls);
                            PauseRun();
                        }
                        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) audio.SetPaused(true);
                        if (event.window.event == SDL_WINDOWEVENT_RESTORED) audio.SetPaused(false);
                    }
                    sdlInput.Handle(event, window, controls);
                }
                // Taking the toggle clears it, so one press switches once. A size change found by
                // Refresh is applied before the script, the update and the drawing use the size.
                if (controls.TakeFullscreenToggle()) window.ToggleFullscreen();
                if (window.Refresh()) applyWindowSize();

                const float realDelta = std::chrono::duration<float>(frameStart - last).count();
                last = frameStart;
                // In real time a 2.5 second stall advances the world by only 0.1 seconds, and the
                // rest is dropped.
                const float dt = fixedStep ? step : std::clamp(realDelta, 0.0f, kMaxFrameSeconds);
                // The time this frame is about to reach, so scripted input is judged against the
                // coming update and not the previous one.
                const auto clock = static_cast<float>(world_.time().unscaledTime + dt);
                if (player) {
                    player->Advance(clock, layout, window.pixelWidth(), window.pixelHeight());
                    if (player->quitRequested()) running = false;
                }
                controls.BeginFrame(dt);
                // The pilot steers only while the player's axis is zero. That axis is written by
                // BeginFrame, so this test has to follow it.
                if (pilot && controls.horizontal() == 0) pilot->BeforeFrame(dt);
                // Canvases created since the last frame get their size here, before they are
                // updated and drawn.
                layout.FitCanvases();

                world_.Update(dt);
                scene.Render(window.pixelWidth(), window.pixelHeight());
                ui.Render(layout, window.pixelWidth(), window.pixelHeight());
                // Summed steps can fall a hair short of a round time, so the 1e-4 lets a shot
                // asked for at 1 s match the frame meant for it. The index only moves forward: a
                // failed save is not tried again, and a shot listed behind a later one waits for
                // it.
                while (nextShot < options_.screenshots.size() &&
                       options_.screenshots[nextShot].time <= world_.time().unscaledTime + 1e-4) {
                    if (window.SaveScreenshot(options_.screenshots[nextShot].file))
                        Engine::Log::Info("Screenshot {} at {:.2f} s", options_.screenshots[nextShot].file.string(),
                                          world_.time().unscaledTime);
                    ++nextShot;
                }
                window.Swap();
                world_.EndFrame();

                if (options_.frames > 0) {
                    // Runs from event polling through the swap and EndFrame, so the reported times
                    // are whole frames, not just drawing.
                    frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
                    if (static_cast<int>(frameMs.size()) >= options_.frames) running = false;
                }
                if (options_.seconds > 0 && world_.time().unscaledTime >= options_.seconds) running = false;
                if (Engine::Application::IsQuitRequested()) running = false;
                // The game's frame-rate cap, on top of vsync; it never changes the game's speed.
                if (const int cap = Engine::Application::targetFrameRate(); cap > 0 && !fixedStep) {
                    // Counted from the frame's start, so work already done shortens the wait: a
                    // cap of 30 puts the deadline 33.3 ms after frameStart, and a frame that is
                    // already later does not sleep.
                    const auto due = frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap));
                    std::this_thread::sleep_until(due);
                }
            }
            Engine::PlayerPrefs::SyncToDisk();
            PrintFrameTimes(frameMs, scene);
            if (nextShot < options_.screenshots.size())
                Engine::Log::Warning("{} screenshots were not taken: the game ended at {:.2f} s",
                                     options_.screenshots.size() - nextShot, world_.time().unscaledTime);
        }
    }
    SDL_Quit();
    return result;
}

}  // namespace Desktop
