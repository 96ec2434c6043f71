/*
 * Builds sprites that carry pixels. FromVector and Placeholder both go through FromPixels, so the
 * buffer's size is checked in one place.
 */
#include "platform/ui/Sprite.h"

#include "platform/io/Log.h"

namespace Engine {

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    // The signs are tested first, since a negative side would turn into a huge size_t. Widening
    // before the multiplication avoids int overflow; a 2 x 3 picture needs 24 bytes.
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

std::shared_ptr<Sprite> Sprite::FromVector(std::string name, std::shared_ptr<const std::string> document, int width,
                                           int height, std::vector<uint8_t> rgba) {
    std::shared_ptr<Sprite> sprite = FromPixels(std::move(name), width, height, std::move(rgba));
    // The document is attached only to a sprite that passed the size check.
    if (sprite) sprite->document_ = std::move(document);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Placeholder(std::string name) {
    constexpr int kSide = 32, kSquare = 8;
    std::vector<uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Squares with an odd sum are magenta: x = 8, y = 0 gives 1, while x = 8, y = 8 gives
            // 2, black.
            const uint8_t level = (x / kSquare + y / kSquare) % 2 ? 255 : 0;
            uint8_t* px = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
            px[0] = level;
            px[1] = 0;
            px[2] = level;
            px[3] = 255;
        }
    return FromPixels(std::move(name), kSide, kSide, std::move(rgba));
}

}  // namespace Engine
