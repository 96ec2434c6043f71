#pragma once

#include "platform/ui/ImageDecoder.h"

namespace Desktop {

// Pictures decoded by SDL2_image (PNG, JPEG and BMP) and stb_image (GIF), recognised by their signatures. The size
// in the header is checked before decoding, so a small file claiming a huge picture costs nothing. Vector
// documents (SVG, the game's own icons) are drawn by SDL2_image at the size asked for.
class SdlImageDecoder : public Engine::ImageDecoder {
public:
    std::shared_ptr<Engine::Sprite> Decode(const std::string& name, std::string_view bytes, int maxSide,
                                           std::string& error) const override;
    std::shared_ptr<Engine::Sprite> Rasterize(const std::string& name, const std::shared_ptr<const std::string>& document,
                                              int width, int height, std::string& error) const override;

    static constexpr int kMaxVectorSide = 4096;

    // Registers a decoder of this kind with the engine layer.
    static void Install();
};

}  // namespace Desktop
