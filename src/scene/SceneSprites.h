#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Sprite;
}

namespace Quillfen::Vorlane {

// Every picture the scene's widgets name, drawn from code at a size that stays sharp on the canvas.
// One sprite per name, shared by every widget that shows it. A name the game does not draw is a logged
// error and a loud checkerboard, never a silent blank.
class SceneSprites {
public:
    static std::shared_ptr<Engine::Sprite> Get(const std::string& name);
    // The names Get draws, for the checks that the scene asks for nothing else.
    static std::vector<std::string> Names();
};

}  // namespace Quillfen::Vorlane
