/*
 * Opens a resizable SDL window with an OpenGL 3.3 core context, tracks its size in pixels and
 * points, and reads drawn frames back into PNG files. The constructor returns at the first step
 * that fails, which leaves the context null for valid() to report. Refresh alone writes the stored
 * sizes, and SaveScreenshot relies on them, so after a resize Refresh has to run first.
 */
#include "app/Window.h"

#include "platform/io/Log.h"

#include <SDL_image.h>
#include <epoxy/gl.h>

#include <cstring>
#include <system_error>

namespace Desktop {

Window::Window(const char* title, int width, int height, bool vsync) {
    // SDL reads these attributes while it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Engine::Log::Error("Window: cannot open a {}x{} OpenGL window: {}", width, height, SDL_GetError());
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Engine::Log::Error("Window: no OpenGL 3.3 core context: {}", SDL_GetError());
        return;
    }
    // Adaptive vsync where the driver has it, else plain vsync.
    if (vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!vsync) SDL_GL_SetSwapInterval(0);
    Engine::Log::Info("Window: OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    Refresh();
}

Window::~Window() {
    // The context goes before the window it was made for. Either may be null after a failed
    // constructor.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

bool Window::Refresh() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    const bool changed = pw != pixelWidth_ || ph != pixelHeight_;
    // Stored as at least 1, so callers can divide by the sizes.
    pixelWidth_ = pw > 0 ? pw : 1;
    pixelHeight_ = ph > 0 ? ph : 1;
    // A 540-point window with a 1080-pixel drawable gives 2.
    pointScaleX_ = w > 0 ? static_cast<float>(pixelWidth_) / static_cast<float>(w) : 1.0f;
    pointScaleY_ = h > 0 ? static_cast<float>(pixelHeight_) / static_cast<float>(h) : 1.0f;
    return changed;
}

void Window::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Engine::Log::Warning("Window: full screen is not available: {}", SDL_GetError());
}

bool Window::SaveScreenshot(const std::filesystem::path& file) {
    const int w = pixelWidth_, h = pixelHeight_;
    const size_t row = static_cast<size_t>(w) * 4;
    // Room for two images: the rows as GL delivers them, then the flipped copy. 540x960 takes 2160
    // * 960 * 2 = 4147200 bytes.
    pixels_.resize(row * static_cast<size_t>(h) * 2);
    unsigned char* read = pixels_.data();
    unsigned char* flipped = pixels_.data() + row * static_cast<size_t>(h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, read);
    // GL reads from the bottom row up; a PNG starts at the top. The window is opaque.
    for (int y = 0; y < h; ++y) {
        unsigned char* out = flipped + row * static_cast<size_t>(y);
        std::memcpy(out, read + row * static_cast<size_t>(h - 1 - y), row);
        for (size_t x = 3; x < row; x += 4) out[x] = 255;
    }
    std::error_code error;
    // The error is dropped here: if the directory is missing, saving the PNG fails and is logged.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    // The surface only borrows the pixels, so pixels_ must not be resized before it is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(flipped, w, h, 32, static_cast<int>(row), SDL_PIXELFORMAT_RGBA32);
    const bool ok = surface && IMG_SavePNG(surface, file.c_str()) == 0;
    if (!ok) Engine::Log::Error("Screenshot {} cannot be written: {}", file.string(), SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return ok;
}

}  // namespace Desktop
