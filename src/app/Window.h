#pragma once

#include <SDL.h>

#include <filesystem>
#include <vector>

namespace Desktop {

// The game's window with its OpenGL 3.3 core context: resizable, high-DPI aware, full screen on
// request. Sizes in pixels are those of the drawable (larger than the window's size in points on a
// high-DPI screen).
class Window {
public:
    // Check `valid()`: without a display or GL 3.3 the window does not open (the reason is logged).
    Window(const char* title, int width, int height, bool vsync);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool valid() const { return context_ != nullptr; }
    SDL_Window* handle() const { return window_; }
    Uint32 id() const { return SDL_GetWindowID(window_); }

    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    // Pixels per point along x and y, for mouse positions that SDL reports in points.
    float pointScaleX() const { return pointScaleX_; }
    float pointScaleY() const { return pointScaleY_; }
    // Re-reads the sizes; true when they changed.
    bool Refresh();

    void ToggleFullscreen();
    void Swap() { SDL_GL_SwapWindow(window_); }
    // The drawn frame (before Swap) as a PNG; false, logged, when it cannot be written.
    bool SaveScreenshot(const std::filesystem::path& file);

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    float pointScaleX_ = 1, pointScaleY_ = 1;
    std::vector<unsigned char> pixels_;
};

}  // namespace Desktop
