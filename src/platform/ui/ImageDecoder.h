#pragma once

#include "platform/ui/Sprite.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// Turns an encoded picture (PNG, JPEG, ...) into a sprite with pixels. The engine layer reads no
// picture format itself: each front end registers the decoder it links. Main thread only.
class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;

    // The picture's pixels, or null with `error` saying why. A picture whose header claims more than
    // maxSide pixels on a side is refused before any pixel is decoded.
    virtual std::shared_ptr<Sprite> Decode(const std::string& name, std::string_view bytes, int maxSide,
                                           std::string& error) const = 0;
    // A vector document (SVG) drawn to fit width x height pixels (its own shape kept), as a sprite that
    // keeps the document; null with `error` saying why. A decoder that reads no vector format says so.
    virtual std::shared_ptr<Sprite> Rasterize(const std::string& name, const std::shared_ptr<const std::string>& document,
                                              int width, int height, std::string& error) const;

    // Null removes the registered decoder.
    static void Register(std::shared_ptr<const ImageDecoder> decoder);
    static bool IsRegistered();
    // The registered decoder's sprite; null, with a logged error, when there is none or it refuses.
    static std::shared_ptr<Sprite> Load(const std::string& name, std::string_view bytes, int maxSide);
    // The registered decoder's drawing of a vector document; null, with a logged error, as Load.
    static std::shared_ptr<Sprite> Draw(const std::string& name, const std::shared_ptr<const std::string>& document,
                                        int width, int height);
};

}  // namespace Engine
