// The game in a browser page: the real scene and its UI drawn by the desktop's renderers into the
// page's WebGL 2 canvas, texts set by the browser, one frame per animation frame of the browser.
// Sound goes to Web Audio. Touches, the mouse, the keyboard and gamepads go through the desktop's controls;
// the phone's tilt comes from the page's device orientation, its neutral angle taken when a run starts.
#include "app/CanvasLayout.h"
#include "app/DesktopControls.h"
#include "app/LocalConsent.h"
#include "app/SceneRenderer.h"
#include "app/StandardGamepad.h"
#include "app/UiRenderer.h"
#include "flow/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"
#include "platform/io/Application.h"
#include "platform/io/Log.h"
#include "platform/io/Screen.h"
#include "platform/ui/ImageDecoder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/GameBoot.h"
#include "scene/GameScene.h"
#include "web/BrowserPictures.h"
#include "web/CanvasText.h"
#include "web/WebAudioDevice.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

using Quillfen::Vorlane::GameManager;
using Quillfen::Vorlane::GameState;

constexpr float kMaxFrameSeconds = 0.1f;  // a longer stall is not made up in one step
constexpr float kPi = 3.14159265f;

struct Page {
    Engine::World world;
    std::unique_ptr<Desktop::SceneRenderer> scene;
    std::unique_ptr<Web::CanvasText> texts;
    std::unique_ptr<Desktop::UiRenderer> ui;
    std::unique_ptr<Web::WebAudioDevice> audio;
    Desktop::DesktopControls controls;
    Desktop::StandardGamepad gamepads;
    Desktop::CanvasLayout layout{Desktop::CanvasLayout::kDesignCanvas, 1, 1};
    int width = 1, height = 1;
    double lastMs = 0;
    int frames = 0;
    GameState lastState = GameState::InMenus;
};

Page* g_page = nullptr;

// The page's script reads this to know the game draws.
EM_JS(void, vorlane_frame_drawn, (int frames), { Module.vorlaneFrames = frames; });
// The sideways tilt in degrees, taken as neutral when `calibrate` is set; NaN without a sensor.
EM_JS(float, vorlane_tilt_degrees, (int calibrate), {
    const gamma = Module.vorlaneGamma;
    if (typeof gamma !== "number") return NaN;
    if (calibrate || typeof Module.vorlaneNeutral !== "number") Module.vorlaneNeutral = gamma;
    return gamma - Module.vorlaneNeutral;
});

// The pressed buttons (bit i: button i) of every gamepad in the standard layout, and the first pad's
// left stick x in `stick`; -1 while no such pad is connected. Polled, so pads come and go at any time.
EM_JS(int, vorlane_gamepads, (float* stick), {
    HEAPF32[stick >> 2] = 0;
    if (!navigator.getGamepads) return -1;
    let buttons = 0, found = false;
    for (const pad of navigator.getGamepads()) {
        if (!pad || !pad.connected || pad.mapping !== "standard") continue;
        pad.buttons.forEach((button, i) => { if (i < 31 && button.pressed) buttons |= 1 << i; });
        if (!found && pad.axes.length > 0) HEAPF32[stick >> 2] = pad.axes[0];
        found = true;
    }
    return found ? buttons : -1;
});

void SampleGamepads(Page& page) {
    Desktop::StandardGamepad::Sample sample;
    const int buttons = vorlane_gamepads(&sample.stickX);
    sample.connected = buttons >= 0;
    sample.buttons = sample.connected ? static_cast<uint32_t>(buttons) : 0;
    page.gamepads.Apply(sample, page.controls);
}

// The browser's share sheet, where it has one (phones' browsers do, most desktop ones do not). It
// opens only from the player's tap, whose event this runs in; one at a time. The player closing it
// or the browser refusing is no error of the game's.
EM_JS(int, vorlane_can_share, (), { return typeof navigator.share === "function" ? 1 : 0; });
EM_JS(void, vorlane_share, (const char* text, const char* url), {
    const data = {text: UTF8ToString(text), url: UTF8ToString(url)};
    if (Module.vorlaneSharing) return;
    Module.vorlaneSharing = true;
    navigator.share(data).then(() => console.log("[info] Page: shared"),
                               (e) => console.log("[info] Page: nothing shared (" + (e && e.name || e) + ")"))
        .finally(() => { Module.vorlaneSharing = false; });
});

// The saved data lives in the browser's IndexedDB (mounted at /saves before the game starts): once a
// frame has written to it, it is copied there, one copy at a time.
EM_JS(void, vorlane_sync_saves, (), {
    const folder = ENV.XDG_DATA_HOME + "/vorlane";
    let newest = 0;
    try {
        for (const name of FS.readdir(folder)) if (name !== "." && name !== "..") newest = Math.max(newest, FS.stat(folder + "/" + name).mtime.getTime());
    } catch (e) { return; }
    if (newest <= (Module.vorlaneSynced || 0) || Module.vorlaneSyncing) return;
    Module.vorlaneSyncing = true;
    FS.syncfs(false, (error) => {
        Module.vorlaneSyncing = false;
        if (error) console.error("[error] Page: the saved data could not be stored in the browser: " + error);
        else Module.vorlaneSynced = newest;
    });
});

// The canvas's backing store follows its shown size at the device's pixel ratio.
void FitCanvas(Page& page) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, static_cast<int>(cssWidth * ratio));
    const int height = std::max(1, static_cast<int>(cssHeight * ratio));
    if (width == page.width && height == page.height) return;
    page.width = width;
    page.height = height;
    emscripten_set_canvas_element_size("#canvas", width, height);
    Engine::Screen::SetSize(width, height);
    page.layout = Desktop::CanvasLayout(Desktop::CanvasLayout::kDesignCanvas, width, height);
    page.controls.SetLayout(page.layout);
}

// A point of the canvas in CSS pixels from its top left, in pixels from its lower left.
Engine::Vector2 Pixels(const Page& page, long x, long y) {
    const auto ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
    return {static_cast<float>(x) * ratio, static_cast<float>(page.height) - static_cast<float>(y) * ratio};
}

void ApplyTilt(Page& page) {
    const GameState state = GameManager::instance() ? GameManager::instance()->state : GameState::InMenus;
    const bool runStarts = state == GameState::Playing && page.lastState != GameState::Playing &&
                           page.lastState != GameState::Paused;
    page.lastState = state;
    const float degrees = vorlane_tilt_degrees(runStarts ? 1 : 0);
    // Without a sensor (a desktop browser) the keys' emulated tilt stays.
    if (std::isnan(degrees) || page.controls.horizontal() != 0) return;
    const float x = std::sin(std::clamp(degrees, -90.0f, 90.0f) * kPi / 180.0f);
    page.world.Get<Engine::InputState>().SetAcceleration({x, -0.6f, -std::sqrt(std::max(0.0f, 1 - 0.36f - x * x))});
}

void Frame(void* data) {
    Page& page = *static_cast<Page*>(data);
    const double now = emscripten_get_now();
    const float dt = page.lastMs > 0 ? std::clamp(static_cast<float>((now - page.lastMs) / 1000.0), 0.0f, kMaxFrameSeconds)
                                     : 1.0f / 60.0f;
    page.lastMs = now;
    FitCanvas(page);
    SampleGamepads(page);
    page.controls.BeginFrame(dt);
    ApplyTilt(page);
    page.layout.FitCanvases();
    page.world.Update(dt);
    page.scene->Render(page.width, page.height);
    page.ui->Render(page.layout, page.width, page.height);
    page.world.EndFrame();
    page.audio->Pump();
    vorlane_sync_saves();
    vorlane_frame_drawn(++page.frames);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
    Page& page = *g_page;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        // Finger ids from 1, inside the controls' pointer slots.
        const int pointer = 1 + static_cast<int>(touch.identifier % (Desktop::DesktopControls::kMaxPointers - 1));
        const Engine::Vector2 at = Pixels(page, touch.targetX, touch.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) page.controls.PointerDown(pointer, at);
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) page.controls.PointerMove(pointer, at);
        if (type == EMSCRIPTEN_EVENT_TOUCHEND) page.controls.PointerUp(pointer, at);
        if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) page.controls.PointerCancel(pointer);
    }
    return EM_TRUE;  // no emulated mouse events after the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
    Page& page = *g_page;
    const Engine::Vector2 at = Pixels(page, event->targetX, event->targetY);
    constexpr int kMouse = Desktop::DesktopControls::kMouse;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && event->button == 0) page.controls.PointerDown(kMouse, at);
    if (type == EMSCRIPTEN_EVENT_MOUSEUP && event->button == 0) page.controls.PointerUp(kMouse, at);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        if (page.controls.IsPointerDown(kMouse)) page.controls.PointerMove(kMouse, at);
        page.controls.MouseMove(at);
    }
    return EM_TRUE;
}

Engine::KeyCode KeyOf(const EmscriptenKeyboardEvent& event) {
    using Engine::KeyCode;
    const std::string_view code = event.code;
    if (code == "ArrowLeft") return KeyCode::LeftArrow;
    if (code == "ArrowRight") return KeyCode::RightArrow;
    if (code == "ArrowUp") return KeyCode::UpArrow;
    if (code == "ArrowDown") return KeyCode::DownArrow;
    if (code == "Enter" || code == "NumpadEnter") return KeyCode::Return;
    if (code == "Space") return KeyCode::Space;
    if (code == "Escape" || code == "Backspace") return KeyCode::Escape;
    if (code == "KeyA") return KeyCode::A;
    if (code == "KeyD") return KeyCode::D;
    return KeyCode::None;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    const Engine::KeyCode key = KeyOf(*event);
    if (key == Engine::KeyCode::None) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && !event->repeat) g_page->controls.KeyDown(key);
    if (type == EMSCRIPTEN_EVENT_KEYUP) g_page->controls.KeyUp(key);
    return EM_TRUE;
}

// A run never goes on unseen: the page hidden pauses it and holds the sound, as the desktop window's
// focus loss and minimising do.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    g_page->audio->SetPaused(event->hidden);
    if (!event->hidden) return EM_TRUE;
    for (int p = 0; p < Desktop::DesktopControls::kMaxPointers; ++p)
        if (g_page->controls.IsPointerDown(p)) g_page->controls.PointerCancel(p);
    if (auto* game = GameManager::instance()) game->PauseGame();
    return EM_TRUE;
}

// A second tab on the same saves would overwrite the first one's progress, as a second desktop copy
// would: the page holds a lock of the browser's for as long as it is open, and a page that cannot
// take it says so and starts nothing. Then the saved data is read back from IndexedDB and every icon
// of the packed assets loaded as a browser image, and the game starts.
EM_JS(void, vorlane_start_page, (), {
    const refuse = () => {
        console.error("[error] Page: Vorlane is already open in another tab of this browser; close it first");
        const message = document.getElementById("message");
        if (message) { message.textContent = "Vorlane is already open in another tab. Close it first, then reload this page."; message.hidden = false; }
    };
    const loadIcons = () => {
        const folder = ENV.VORLANE_ASSETS_DIR + "/icons";
        const names = FS.readdir(folder).filter((n) => n.endsWith(".svg"));
        Module.vorlaneIcons = new Map();
        Promise.all(names.map((name) => new Promise((resolve) => {
            const text = FS.readFile(folder + "/" + name, {encoding: "utf8"});
            const image = new Image();
            image.onload = () => { Module.vorlaneIcons.set(text, image); resolve(); };
            image.onerror = () => { console.error("[error] Page: the icon " + name + " does not load"); resolve(); };
            image.src = URL.createObjectURL(new Blob([text], {type: "image/svg+xml"}));
        }))).then(() => _VorlaneBoot());
    };
    const start = () => {
        FS.mkdir(ENV.XDG_DATA_HOME);
        FS.mount(IDBFS, {}, ENV.XDG_DATA_HOME);
        FS.syncfs(true, (error) => {
            if (error) console.error("[error] Page: the saved data could not be read from the browser: " + error);
            loadIcons();
        });
    };
    if (navigator.locks) {
        navigator.locks.request("vorlane-saves", {ifAvailable: true}, (lock) => {
            if (!lock) { refuse(); return; }
            start();
            return new Promise(() => {});  // held until the page goes
        });
    } else {
        start();
    }
});

}  // namespace

// The back gesture or key of the browser: the game's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void VorlaneBack() {
    g_page->controls.KeyDown(Engine::KeyCode::Escape);
    g_page->controls.KeyUp(Engine::KeyCode::Escape);
}

// For the page's tests, read only: the centre of an active UI object in CSS pixels from the canvas's
// top left ("x y"), empty when there is none; an active UI object's text; the texts of the active UI
// objects.
extern "C" EMSCRIPTEN_KEEPALIVE const char* VorlaneCentreOf(const char* path) {
    static std::string out;
    out.clear();
    const Engine::GameObject* object = Engine::GameObject::Find(path);
    const auto* rect = object && object->activeInHierarchy() ? object->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect) return out.c_str();
    const Engine::Vector2 pixels = g_page->layout.ToPixels(rect->GetCanvasRect().center());
    const double ratio = emscripten_get_device_pixel_ratio();
    out = std::to_string(pixels.x / ratio) + " " + std::to_string((g_page->height - pixels.y) / ratio);
    return out.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* VorlaneTextOf(const char* path) {
    const Engine::GameObject* object = Engine::GameObject::Find(path);
    const auto* text = object && object->activeInHierarchy() ? object->GetComponent<Engine::Text>() : nullptr;
    return text ? text->text.c_str() : "";
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* VorlaneShownTexts() {
    static std::string out;
    nlohmann::json texts = nlohmann::json::array();
    for (const Engine::Text* text : Engine::FindObjectsOfType<Engine::Text>())
        if (!text->text.empty()) texts.push_back(text->text);
    out = texts.dump();
    return out.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void VorlaneBoot() {
    Page& page = *g_page;
    Engine::ImageDecoder::Register(std::make_shared<Web::BrowserPictures>());
    if (vorlane_can_share())
        Engine::Application::SetShareSheet([](const std::string& text, const std::string& url) {
            vorlane_share(text.c_str(), url.c_str());
        });
    Quillfen::Vorlane::GameBoot::Options boot;
    boot.scene = Quillfen::Vorlane::GameScene::Build;
    boot.mobile = true;
    boot.consent = Desktop::LocalConsent::Make(std::nullopt, true);
    Quillfen::Vorlane::GameBoot::Start(page.world, boot);
    page.scene = std::make_unique<Desktop::SceneRenderer>();
    page.texts = std::make_unique<Web::CanvasText>();
    page.ui = std::make_unique<Desktop::UiRenderer>(*page.texts);
    page.controls.SetTexts(page.texts.get());
    page.audio = std::make_unique<Web::WebAudioDevice>(page.world.Get<Engine::AudioSystem>());
    emscripten_set_touchstart_callback("#canvas", nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback("#canvas", nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback("#canvas", nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback("#canvas", nullptr, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback("#canvas", nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback("#canvas", nullptr, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
    emscripten_set_main_loop_arg(Frame, &page, 0, false);
}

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
    g_page = new Page;  // lives as long as the page
    vorlane_start_page();
    return 0;
}
