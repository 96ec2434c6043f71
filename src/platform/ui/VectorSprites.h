#pragma once

#include "platform/ui/Sprite.h"

#include <memory>
#include <string>

namespace Engine {

// Sprites drawn by the registered picture decoder from vector documents (SVG) in the assets folder, one
// per name, kept for the life of the process; each keeps its document, so a front end can draw it again
// at the size it shows it at. A document that is missing or cannot be drawn is a logged error and the
// placeholder checkerboard (tried again on the next ask), never a blank picture or a crash.
class VectorSprites {
public:
    // The document `file` (an assets name such as "icons/coin.svg") drawn to fit width x height pixels.
    static std::shared_ptr<Sprite> Get(const std::string& name, const std::string& file, int width, int height);
};

}  // namespace Engine
