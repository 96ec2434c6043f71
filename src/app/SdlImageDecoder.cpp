#include "app/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>
#include <stb_image.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace Desktop {
namespace {

// Formats without a signature (TGA) would take any garbage for a picture.
bool HasKnownSignature(SDL_RWops* source) {
    return IMG_isPNG(source) || IMG_isJPG(source) || IMG_isGIF(source) || IMG_isBMP(source);
}

// GIFs go to stb_image, which keeps every frame inside the screen the header declares: SDL2_image's
// GIF reader allocates a frame at any size it claims and frees a wild pointer on some damaged files.
std::shared_ptr<Engine::Sprite> DecodeGif(const std::string& name, std::string_view bytes, int width, int height,
                                          std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &channels, 4);
    if (!rgba) {
        error = fmt::format("cannot be decoded: {}", stbi_failure_reason());
        return nullptr;
    }
    std::vector<uint8_t> pixels(rgba, rgba + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(rgba);
    if (w != width || h != height) {
        error = fmt::format("decoded as {} x {}, the header said {} x {}", w, h, width, height);
        return nullptr;
    }
    return Engine::Sprite::FromPixels(name, width, height, std::move(pixels));
}

}  // namespace

std::shared_ptr<Engine::Sprite> SdlImageDecoder::Decode(const std::string& name, std::string_view bytes, int maxSide,
                                                        std::string& error) const {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = fmt::format("{} bytes are no picture", bytes.size());
        return nullptr;
    }
    const int length = static_cast<int>(bytes.size());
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
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        SDL_RWclose(source);
        error = fmt::format("{} x {} pixels is over the limit of {} a side", width, height, maxSide);
        return nullptr;
    }

    if (IMG_isGIF(source)) {
        SDL_RWclose(source);
        return DecodeGif(name, bytes, width, height, error);
    }

    SDL_Surface* decoded = IMG_Load_RW(source, 1);
    if (!decoded) {
        error = fmt::format("cannot be decoded: {}", IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        error = fmt::format("cannot be converted: {}", SDL_GetError());
        return nullptr;
    }
    // The decoder must agree with the header that was checked.
    if (rgba->w != width || rgba->h != height) {
        error = fmt::format("decoded as {} x {}, the header said {} x {}", rgba->w, rgba->h, width, height);
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> pixels(row * static_cast<size_t>(height));
    SDL_LockSurface(rgba);
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels[row * static_cast<size_t>(y)], static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return Engine::Sprite::FromPixels(name, width, height, std::move(pixels));
}

void SdlImageDecoder::Install() { Engine::ImageDecoder::Register(std::make_shared<SdlImageDecoder>()); }

}  // namespace Desktop
