/*
 * Turns compressed picture bytes or an SVG text into a sprite with RGBA pixels, by two separate
 * paths. Packed bytes have their header checked and are then decoded by stb_image; an SVG is
 * looked up by its whole text in Module.vorlaneIcons and drawn on one canvas that later calls use
 * again. Both paths copy the pixels from a malloc'd block into a vector, free the block and hand
 * the vector to the sprite. A failure returns null and fills the error text, which success leaves
 * untouched.
 */
#include "web/BrowserPictures.h"

#include "platform/ui/Sprite.h"

#include <emscripten.h>
#include <fmt/format.h>
#include <stb/stb_image.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Web {
namespace {

constexpr int kMaxVectorSide = 4096;

// Draws the loaded image of `document` to fit width x height, its shape kept: the pixels (RGBA,
// malloc'd) and their size, or null when the page never loaded that document.
EM_JS(unsigned char*, vorlane_draw_svg, (const char* svgText, int width, int height, int* size), {
    const image = Module.vorlaneIcons && Module.vorlaneIcons.get(UTF8ToString(svgText));
    if (!image || !image.naturalWidth || !image.naturalHeight) return 0;
    const scale = Math.min(width / image.naturalWidth, height / image.naturalHeight);
    const w = Math.max(1, Math.round(image.naturalWidth * scale)), h = Math.max(1, Math.round(image.naturalHeight * scale));
    const canvas = Module.vorlaneIconCanvas || (Module.vorlaneIconCanvas = document.createElement("canvas"));
    canvas.width = w;
    canvas.height = h;
    const context = canvas.getContext("2d", {willReadFrequently: true});
    context.clearRect(0, 0, w, h);
    context.drawImage(image, 0, 0, w, h);
    const pixels = context.getImageData(0, 0, w, h).data;
    const out = _malloc(pixels.length);
    HEAPU8.set(pixels, out);
    HEAP32[size >> 2] = w;
    HEAP32[(size >> 2) + 1] = h;
    return out;
});

}  // namespace

std::shared_ptr<Engine::Sprite> BrowserPictures::Decode(const std::string& name, std::string_view bytes, int maxSide,
                                                        std::string& error) const {
    // stb_image takes the length as an int, so a longer input is turned away before the cast below
    // could change its value.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = fmt::format("{} bytes are no picture", bytes.size());
        return nullptr;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // Reads only the header, so a picture over the size limit is refused before memory for its
    // pixels is taken.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        error = fmt::format("not a picture this page reads: {}", stbi_failure_reason());
        return nullptr;
    }
    if (width > maxSide || height > maxSide) {
        error = fmt::format("{} x {} pixels is more than {} a side", width, height, maxSide);
        return nullptr;
    }
    // The 4 asks for RGBA whatever the picture holds, while channels still gets the source's own
    // count; the copy below therefore counts 4 bytes a pixel.
    stbi_uc* decoded = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!decoded) {
        error = fmt::format("cannot be decoded: {}", stbi_failure_reason());
        return nullptr;
    }
    std::vector<uint8_t> pixels(decoded, decoded + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(decoded);
    return Engine::Sprite::FromPixels(name, width, height, std::move(pixels));
}

std::shared_ptr<Engine::Sprite> BrowserPictures::Rasterize(const std::string& name,
                                                           const std::shared_ptr<const std::string>& document,
                                                           int width, int height, std::string& error) const {
    if (width <= 0 || height <= 0 || width > kMaxVectorSide || height > kMaxVectorSide) {
        error = fmt::format("{} x {} pixels is no size to draw at (1 to {} a side)", width, height, kMaxVectorSide);
        return nullptr;
    }
    // Receives the size really drawn, which can be smaller than asked: a 100 x 50 image in a 64 x
    // 64 box is scaled by 0.64 to 64 x 32, so 8192 bytes are copied.
    int size[2] = {0, 0};
    unsigned char* drawn = vorlane_draw_svg(document->c_str(), width, height, size);
    if (!drawn) {
        error = "not among the pictures the page loaded";
        return nullptr;
    }
    std::vector<uint8_t> pixels(drawn, drawn + static_cast<size_t>(size[0]) * static_cast<size_t>(size[1]) * 4);
    std::free(drawn);
    bool covered = false;
    // Looks at the alpha bytes alone (3, 7, 11 and so on) and stops at the first that is not 0.
    for (size_t i = 3; i < pixels.size() && !covered; i += 4) covered = pixels[i] != 0;
    if (!covered) {
        error = "draws nothing (every pixel is clear)";
        return nullptr;
    }
    return Engine::Sprite::FromVector(name, document, size[0], size[1], std::move(pixels));
}

}  // namespace Web
