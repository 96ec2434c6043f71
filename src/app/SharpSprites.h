#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Engine {
class Sprite;
}

namespace Desktop {

// Vector sprites drawn again at the pixel size the window shows them at, so that they stay sharp at any
// window size. Sizes are rounded up to a step of at most a sixteenth, so a widget that grows in a tween
// is drawn a few times rather than every frame; a frame makes a few drawings at most (the first drawing
// shows meanwhile), and drawings that no frame has shown for a while are let go.
class SharpSprites {
public:
    // What to draw for `sprite` shown at width x height pixels: its document drawn at about that size; the
    // sprite itself when it has no document, or when that drawing failed (logged once).
    const std::shared_ptr<Engine::Sprite>& At(const std::shared_ptr<Engine::Sprite>& sprite, float width, float height);
    // Ends a frame; true when drawings were let go, so that their textures may go too.
    bool EndFrame();

    // The pixel size a side of `pixels` is drawn at.
    static int Rounded(float pixels);
    size_t drawings() const { return drawings_.size(); }

    static constexpr uint64_t kKeptFrames = 300;  // unseen this long, a drawing is let go
    static constexpr int kDrawingsPerFrame = 4;

private:
    struct Key {
        const Engine::Sprite* sprite;
        int width, height;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Drawing {
        std::weak_ptr<Engine::Sprite> source;  // an address may be reused once its sprite is gone
        std::shared_ptr<Engine::Sprite> drawn;
        uint64_t lastFrame = 0;
    };

    std::unordered_map<Key, Drawing, KeyHash> drawings_;
    uint64_t frame_ = 0;
    int drawnThisFrame_ = 0;
};

}  // namespace Desktop
