#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Image.h"

namespace Quillfen::Vorlane {

// One sprite of the coin shower: its image (whose object flies), where its flight starts in world
// space, and what it flies to: the shower's target, or the sprite ahead of it in its group.
struct Coin {
    Engine::Ref<Engine::Image> image;
    Engine::Vector3 startPos;
    Engine::Ref<Engine::GameObject> target;

    Coin(Engine::Image* image, Engine::Vector3 startPos) : image(image), startPos(startPos) {}
};

}  // namespace Quillfen::Vorlane
