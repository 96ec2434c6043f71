#include "app/SharpSprites.h"

#include "platform/ui/ImageDecoder.h"
#include "platform/ui/Sprite.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

namespace Desktop {
namespace {

constexpr int kMinSide = 8;
constexpr int kMaxSide = 2048;
constexpr uint64_t kSweepEvery = 60;  // frames

}  // namespace

size_t SharpSprites::KeyHash::operator()(const Key& k) const {
    return std::hash<const void*>()(k.sprite) ^ (static_cast<size_t>(k.width) * 73856093u) ^
           (static_cast<size_t>(k.height) * 19349663u);
}

int SharpSprites::Rounded(float pixels) {
    const int side = std::clamp(static_cast<int>(std::ceil(pixels)), kMinSide, kMaxSide);
    // Steps of a power of two, at most a sixteenth of the side: 4 px up to 127, 8 up to 255, ...
    const int step = std::max(4, static_cast<int>(std::bit_floor(static_cast<unsigned>(side / 16))));
    return std::min(kMaxSide, (side + step - 1) / step * step);
}

const std::shared_ptr<Engine::Sprite>& SharpSprites::At(const std::shared_ptr<Engine::Sprite>& sprite, float width,
                                                        float height) {
    if (!sprite->vectorDocument()) return sprite;
    const Key key{sprite.get(), Rounded(width), Rounded(height)};
    auto it = drawings_.find(key);
    if (it != drawings_.end() && it->second.source.lock() == sprite) {
        it->second.lastFrame = frame_;
        return it->second.drawn;
    }
    // A drawing costs up to a millisecond or two: a frame makes a few, and the first drawing stands in for
    // the rest until a later frame.
    if (drawnThisFrame_ >= kDrawingsPerFrame) return sprite;
    ++drawnThisFrame_;
    if (it == drawings_.end()) it = drawings_.try_emplace(key).first;
    Drawing& drawing = it->second;
    drawing.lastFrame = frame_;
    drawing.source = sprite;
    drawing.drawn = Engine::ImageDecoder::Draw(sprite->name(), sprite->vectorDocument(), key.width, key.height);
    if (!drawing.drawn) drawing.drawn = sprite;  // the error is logged; the first drawing still shows
    return drawing.drawn;
}

bool SharpSprites::EndFrame() {
    ++frame_;
    drawnThisFrame_ = 0;
    if (frame_ % kSweepEvery != 0) return false;
    const size_t before = drawings_.size();
    std::erase_if(drawings_, [this](const auto& entry) {
        return frame_ - entry.second.lastFrame > kKeptFrames || entry.second.source.expired();
    });
    return drawings_.size() != before;
}

}  // namespace Desktop
