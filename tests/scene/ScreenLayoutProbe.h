#pragma once

#include "app/CanvasLayout.h"
#include "app/TextLayout.h"
#include "platform/ui/Rect.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace SceneTests {

// What a player sees of the game's UI in a window of a given size, laid out and drawn as the desktop
// front end does it (its draw list, its canvas fitting, its text setting), and the layout faults in it:
// a control or a text that leaves the window, two of them that meet (a control and what is on it may),
// a text that does not fit its rectangle or sticks out of the control it is on. Whatever a screen's
// shade covers is behind that screen and is not looked at.
class ScreenLayoutProbe {
public:
    // Lays the current world's canvases out for a window of `width` x `height` pixels, as a resize does.
    static Desktop::CanvasLayout Fit(int width, int height);

    // The faults of what is on screen now, laid out for `window`.
    std::vector<std::string> Faults(const Desktop::CanvasLayout& window);

private:
    // A control or a text on screen: where it is drawn on the canvas.
    struct Shown {
        const Engine::GameObject* object;
        Engine::Rect bounds;
        bool control;
        std::string name;
    };

    std::vector<Shown> Collect(const Desktop::CanvasLayout& window, std::vector<std::string>& faults);

    Desktop::TextLayout texts_;
};

}  // namespace SceneTests
