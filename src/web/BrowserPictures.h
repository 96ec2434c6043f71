#pragma once

#include "platform/ui/ImageDecoder.h"

namespace Web {

// Pictures on the web page: PNG, JPEG, GIF and BMP decoded by stb_image; the icons' SVG documents
// drawn by the browser, from images it loaded before the game started (a page cannot wait for one).
class BrowserPictures : public Engine::ImageDecoder {
public:
    std::shared_ptr<Engine::Sprite> Decode(const std::string& name, std::string_view bytes, int maxSide,
                                           std::string& error) const override;
    std::shared_ptr<Engine::Sprite> Rasterize(const std::string& name, const std::shared_ptr<const std::string>& document,
                                              int width, int height, std::string& error) const override;
};

}  // namespace Web
