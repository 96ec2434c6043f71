#include "platform/ui/Sprite.h"

#include "platform/io/Log.h"

namespace Engine {

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("Sprite \"{}\": {} bytes do not make a {} x {} RGBA picture", name, rgba.size(), width, height);
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>(std::move(name));
    sprite->width_ = width;
    sprite->height_ = height;
    sprite->pixels_ = std::move(rgba);
    return sprite;
}

}  // namespace Engine
