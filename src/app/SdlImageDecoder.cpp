/*
 * Turns encoded picture bytes into sprites of RGBA pixels, refusing bad input with a message in
 * error and a null result. Decode handles bitmaps: it checks signature and header size first, then
 * sends GIFs to stb_image and the rest to SDL2_image, and compares the decoded size with the
 * header. Rasterize draws an SVG at a requested size once its root tag has passed DeclaresItsSize.
 * Both paths through SDL2_image end in TakePixels, which consumes the surface.
 */
#include "app/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>
#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Desktop {
namespace {

// Formats without a signature (TGA) would take any garbage for a picture.
bool HasKnownSignature(SDL_RWops* source) {
    // Each of these probes puts the stream back where it was, so they can be chained and the
    // source can still be loaded from its start afterwards.
    return IMG_isPNG(source) || IMG_isJPG(source) || IMG_isGIF(source) || IMG_isBMP(source);
}

// GIFs go to stb_image, which keeps every frame inside the screen the header declares: SDL2_image's
// GIF reader allocates a frame at any size it claims and frees a wild pointer on some damaged files.
std::shared_ptr<Engine::Sprite> DecodeGif(const std::string& name, std::string_view bytes, int width, int height,
                                          std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 forces four channels, so the buffer holds w * h * 4 bytes whatever the file
    // stores; channels only receives the file's own count. The cast to int relies on Decode having
    // checked the length.
    stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &channels, 4);
    if (!rgba) {
        error = fmt::format("cannot be decoded: {}", stbi_failure_reason());
        return nullptr;
    }
    // Copying and freeing before the size comparison means stb's buffer is released on both
    // outcomes.
    std::vector<uint8_t> pixels(rgba, rgba + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(rgba);
    if (w != width || h != height) {
        error = fmt::format("decoded as {} x {}, the header said {} x {}", w, h, width, height);
        return nullptr;
    }
    return Engine::Sprite::FromPixels(name, width, height, std::move(pixels));
}

// The value of the attribute `name` in the tag, if it is there.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    // A match counts only after white space and directly before an equals sign and a quote.
    // Looking for width in a tag with stroke-width="2" width="64", the first hit follows a hyphen
    // and is passed over, and the second yields 64.
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const size_t equals = at + name.size();
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1])) || equals + 1 >= tag.size() ||
            tag[equals] != '=' || (tag[equals + 1] != '"' && tag[equals + 1] != '\''))
            continue;
        // The value runs to the same kind of quote that opened it, so the other kind may appear
        // inside. A quote that is never closed counts as no attribute.
        const size_t end = tag.find(tag[equals + 1], equals + 2);
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(equals + 2, end - equals - 2);
    }
    return std::nullopt;
}

// SDL2_image keeps, and never frees, a parsed document whose size comes out as zero; so the root tag must
// declare a viewBox of positive size (and a positive width and height, where it gives them) before the
// document reaches the library.
bool DeclaresItsSize(std::string_view document) {
    // A missing root tag leaves start at npos, which is handed on to end, so one test covers both
    // a missing tag and an unclosed one.
    const size_t start = document.find("<svg");
    const size_t end = start == std::string_view::npos ? start : document.find('>', start);
    if (end == std::string_view::npos) return false;
    const std::string_view tag = document.substr(start, end - start);
    const std::optional<std::string_view> box = Attribute(tag, "viewBox");
    if (!box) return false;
    std::string numbers(*box);
    // A viewBox may separate its numbers by commas or spaces: "0,0,24,24" becomes "0 0 24 24",
    // which the sscanf format can read.
    std::replace(numbers.begin(), numbers.end(), ',', ' ');
    float x = 0, y = 0, w = 0, h = 0;
    // The negated comparisons also turn down NaN, which w <= 0 would let through.
    if (std::sscanf(numbers.c_str(), "%f %f %f %f", &x, &y, &w, &h) != 4 || !(w > 0) || !(h > 0)) return false;
    // strtof reads the leading number, so "64px" passes as 64, while text without a number gives 0
    // and is refused. An absent attribute is accepted, since the viewBox already supplies a size.
    for (const std::string_view side : {"width", "height"})
        if (const std::optional<std::string_view> value = Attribute(tag, side);
            value && !(std::strtof(std::string(*value).c_str(), nullptr) > 0))
            return false;
    return true;
}

// The surface's pixels as RGBA rows from the top; frees the surface.
bool TakePixels(SDL_Surface* surface, std::vector<uint8_t>& pixels, std::string& error) {
    // RGBA32 means the bytes lie in the order R, G, B, A in memory on any byte order. The incoming
    // surface is freed whether or not the conversion succeeds, so callers must not touch it
    // afterwards.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        error = fmt::format("cannot be converted: {}", SDL_GetError());
        return false;
    }
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    pixels.resize(row * static_cast<size_t>(rgba->h));
    SDL_LockSurface(rgba);
    // Rows are copied one at a time because the surface's pitch may be larger than width * 4; the
    // padding is left out and the result is tightly packed.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&pixels[row * static_cast<size_t>(y)], static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

std::shared_ptr<Engine::Sprite> SdlImageDecoder::Decode(const std::string& name, std::string_view bytes, int maxSide,
                                                        std::string& error) const {
    // SDL and stb both take the length as an int, so the size has to fit before the casts below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = fmt::format("{} bytes are no picture", bytes.size());
        return nullptr;
    }
    const int length = static_cast<int>(bytes.size());
    // The stream reads the caller's bytes in place. Every return from here until IMG_Load_RW takes
    // it over must close it.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), length);
    if (!source) {
        error = SDL_GetError();
        return nullptr;
    }
    if (!HasKnownSignature(source)) {
        SDL_RWclose(source);
        error = "not a PNG, JPEG, GIF or BMP picture";
        return nullptr;
    }
    // The header alone; stb also refuses one that claims more than a gigabyte of pixels.
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), length, &width, &height, &channels)) {
        SDL_RWclose(source);
        error = "unreadable picture header";
        return nullptr;
    }
    // Both sides are tested before any pixel memory is allocated for the picture.
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        SDL_RWclose(source);
        error = fmt::format("{} x {} pixels is over the limit of {} a side", width, height, maxSide);
        return nullptr;
    }

    if (IMG_isGIF(source)) {
        // DecodeGif works from the bytes themselves, so the stream is finished with here.
        SDL_RWclose(source);
        return DecodeGif(name, bytes, width, height, error);
    }

    // The 1 makes SDL2_image close the stream, on failure too, so no path below closes it again.
    SDL_Surface* decoded = IMG_Load_RW(source, 1);
    if (!decoded) {
        error = fmt::format("cannot be decoded: {}", IMG_GetError());
        return nullptr;
    }
    // The decoder must agree with the header that was checked.
    if (decoded->w != width || decoded->h != height) {
        error = fmt::format("decoded as {} x {}, the header said {} x {}", decoded->w, decoded->h, width, height);
        SDL_FreeSurface(decoded);
        return nullptr;
    }
    std::vector<uint8_t> pixels;
    // TakePixels frees decoded on success and on failure alike.
    if (!TakePixels(decoded, pixels, error)) return nullptr;
    return Engine::Sprite::FromPixels(name, width, height, std::move(pixels));
}

std::shared_ptr<Engine::Sprite> SdlImageDecoder::Rasterize(const std::string& name,
                                                           const std::shared_ptr<const std::string>& document,
                                                           int width, int height, std::string& error) const {
    if (width <= 0 || height <= 0 || width > kMaxVectorSide || height > kMaxVectorSide) {
        error = fmt::format("{} x {} pixels is no size to draw at (1 to {} a side)", width, height, kMaxVectorSide);
        return nullptr;
    }
    if (document->empty() || document->size() > static_cast<size_t>(INT_MAX)) {
        error = fmt::format("{} bytes are no vector picture", document->size());
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(document->data(), static_cast<int>(document->size()));
    if (!source) {
        error = SDL_GetError();
        return nullptr;
    }
    if (!IMG_isSVG(source)) {
        SDL_RWclose(source);
        error = "not an SVG document";
        return nullptr;
    }
    if (!DeclaresItsSize(*document)) {
        SDL_RWclose(source);
        error = "declares no size (its svg tag needs a viewBox of positive width and height)";
        return nullptr;
    }
    // Unlike IMG_Load_RW above, this call leaves the stream open, hence the close right after it,
    // before the result is examined.
    SDL_Surface* drawn = IMG_LoadSizedSVG_RW(source, width, height);
    SDL_RWclose(source);
    if (!drawn) {
        error = fmt::format("cannot be drawn: {}", IMG_GetError());
        return nullptr;
    }
    // The size is read now because TakePixels frees the surface. The sprite gets these values and
    // not the requested ones, so its dimensions always match the pixel buffer.
    const int w = drawn->w, h = drawn->h;
    std::vector<uint8_t> pixels;
    if (!TakePixels(drawn, pixels, error)) return nullptr;
    bool covered = false;
    // Alpha is the fourth byte of each pixel, so the scan visits bytes 3, 7, 11 and so on, and
    // stops at the first that is not zero.
    for (size_t i = 3; i < pixels.size() && !covered; i += 4) covered = pixels[i] != 0;
    if (!covered) {
        error = "draws nothing (every pixel is clear)";
        return nullptr;
    }
    return Engine::Sprite::FromVector(name, document, w, h, std::move(pixels));
}

void SdlImageDecoder::Install() { Engine::ImageDecoder::Register(std::make_shared<SdlImageDecoder>()); }

}  // namespace Desktop
