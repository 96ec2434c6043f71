#pragma once

#include "platform/render/ImageDecoder.h"

namespace Desktop {

// Pictures decoded by SDL2_image (PNG, JPEG and BMP) and stb_image (GIF), recognised by their signatures. The size
// in the header is checked before decoding, so a small file claiming a huge picture costs nothing.
class SdlImageDecoder : public Engine::ImageDecoder {
public:
    std::shared_ptr<Engine::Sprite> Decode(const std::string& name, std::string_view bytes, int maxSide,
                                           std::string& error) const override;

    // Registers a decoder of this kind with the engine layer.
    static void Install();
};

}  // namespace Desktop
