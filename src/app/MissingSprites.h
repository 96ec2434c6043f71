#pragma once

#include <memory>
#include <string>
#include <unordered_set>

namespace Engine {
class Sprite;
}

namespace Desktop {

// What the UI renderer draws for a sprite that came without pixels: the placeholder checkerboard, with
// one logged error per sprite name, so that a picture nobody drew is neither silent nor a flood.
class MissingSprites {
public:
    MissingSprites();

    const std::shared_ptr<Engine::Sprite>& StandIn(const Engine::Sprite& sprite);

private:
    std::shared_ptr<Engine::Sprite> placeholder_;
    std::unordered_set<std::string> reported_;
};

}  // namespace Desktop
