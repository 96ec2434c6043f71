#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Sprite;
}

namespace Quillfen::Vorlane {

// Every picture the scene's widgets name: vector art from the assets' icons folder, which the front end
// draws again at the size it is shown at, so it stays sharp in every window. One sprite per name, shared
// by every widget that shows it. A name the game has no art for, or art that is missing or broken, is a
// logged error and a loud checkerboard, never a silent blank.
class SceneSprites {
public:
    static std::shared_ptr<Engine::Sprite> Get(const std::string& name);
    // The names Get has art for, for the checks that the scene asks for nothing else.
    static std::vector<std::string> Names();
};

}  // namespace Quillfen::Vorlane
