// The game in a browser page: the real scene, drawn by the desktop's scene renderer into the page's
// WebGL 2 canvas, one frame per animation frame of the browser.
#include "app/CanvasLayout.h"
#include "app/LocalConsent.h"
#include "app/SceneRenderer.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Screen.h"
#include "scene/GameBoot.h"
#include "scene/GameScene.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>

namespace {

constexpr float kMaxFrameSeconds = 0.1f;

// The page's script reads this to know the game draws.
EM_JS(void, vorlane_frame_drawn, (int frames), { Module.vorlaneFrames = frames; });

struct Page {
    Engine::World world;
    std::unique_ptr<Desktop::SceneRenderer> scene;
    double lastMs = 0;
    int frames = 0;
};

// The canvas's backing store follows its shown size at the device's pixel ratio.
void FitCanvas(int& width, int& height) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    width = std::max(1, static_cast<int>(cssWidth * ratio));
    height = std::max(1, static_cast<int>(cssHeight * ratio));
    int current = 0, currentHeight = 0;
    emscripten_get_canvas_element_size("#canvas", &current, &currentHeight);
    if (current != width || currentHeight != height) emscripten_set_canvas_element_size("#canvas", width, height);
}

void Frame(void* data) {
    Page& page = *static_cast<Page*>(data);
    const double now = emscripten_get_now();
    const float dt = page.lastMs > 0 ? std::clamp(static_cast<float>((now - page.lastMs) / 1000.0), 0.0f, kMaxFrameSeconds)
                                     : 1.0f / 60.0f;
    page.lastMs = now;
    int width = 0, height = 0;
    FitCanvas(width, height);
    Engine::Screen::SetSize(width, height);
    Desktop::CanvasLayout(Desktop::CanvasLayout::kDesignCanvas, width, height).FitCanvases();
    page.world.Update(dt);
    page.scene->Render(width, height);
    page.world.EndFrame();
    vorlane_frame_drawn(++page.frames);
}

}  // namespace

int main() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.depth = true;
    attributes.antialias = true;
    attributes.preserveDrawingBuffer = true;  // so the page (and its test) can read what was drawn
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        Engine::Log::Error("Page: this browser gives no WebGL 2 context");
        return 1;
    }
    auto* page = new Page;  // lives as long as the page
    Quillfen::Vorlane::GameBoot::Options boot;
    boot.scene = Quillfen::Vorlane::GameScene::Build;
    boot.mobile = true;
    boot.consent = Desktop::LocalConsent::Make(std::nullopt, true);
    Quillfen::Vorlane::GameBoot::Start(page->world, boot);
    page->scene = std::make_unique<Desktop::SceneRenderer>();
    emscripten_set_main_loop_arg(Frame, page, 0, false);
    return 0;
}
