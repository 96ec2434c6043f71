#pragma once

#include "app/DesktopControls.h"

#include <SDL.h>

#include <array>
#include <vector>

namespace Desktop {

class Window;

// SDL's keyboard, mouse, touch and game controller events, handed to the controls in the input
// model's terms: keys by name, positions in pixels from the lower-left corner, fingers as pointers.
class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // True when the event was an input event.
    bool Handle(const SDL_Event& event, const Window& window, DesktopControls& controls);
    // Lets go of every key and pointer, so nothing stays held while the window is in the background.
    void ReleaseAll(DesktopControls& controls);

private:
    int PointerFor(SDL_FingerID finger, bool allocate);
    void OpenController(int deviceIndex);

    std::array<SDL_FingerID, DesktopControls::kMaxPointers> fingers_{};  // slot 0 is the mouse
    std::array<bool, DesktopControls::kMaxPointers> fingerUsed_{};
    std::array<Engine::Vector2, DesktopControls::kMaxPointers> lastPosition_{};
    std::vector<SDL_GameController*> controllers_;
};

}  // namespace Desktop
