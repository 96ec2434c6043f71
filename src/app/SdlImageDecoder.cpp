#include "app/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>
#include <stb_image.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace Desktop {
namespace {

// Formats without a signature (TGA) would take any garbage for a picture.
bool HasKnownSignature(SDL_RWops* source) {
    return IMG_isPNG(source) || IMG_isJPG(source) || IMG_isGIF(source) || IMG_isBMP(source);
}

// The size of a GIF's first frame, the one SDL2_image decodes at its own size whatever the screen
// size in the header says; none when the blocks before it cannot be walked.
std::optional<std::pair<int, int>> FirstGifFrameSize(std::string_view gif) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(gif[i]); };
    const auto word = [&](size_t i) { return byte(i) | byte(i + 1) << 8; };
    constexpr size_t kScreenEnd = 13;
    if (gif.size() < kScreenEnd) return std::nullopt;
    size_t at = kScreenEnd;
    if (byte(10) & 0x80) at += 3u << ((byte(10) & 7) + 1);  // global colour table
    while (at < gif.size()) {
        const unsigned char block = byte(at);
        if (block == 0x2C) {  // image descriptor: left, top, width, height
            if (at + 9 > gif.size()) return std::nullopt;
            return std::pair{word(at + 5), word(at + 7)};
        }
        if (block != 0x21 || at + 2 > gif.size()) return std::nullopt;  // only extensions come before it
        at += 2;
        while (at < gif.size() && byte(at) != 0) at += 1 + byte(at);  // sub-blocks up to the empty one
        ++at;
    }
    return std::nullopt;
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

    // A tiny GIF may claim a small screen and a frame of 65535 x 65535, gigabytes once decoded.
    if (IMG_isGIF(source)) {
        const auto frame = FirstGifFrameSize(bytes);
        if (!frame || frame->first <= 0 || frame->second <= 0 || frame->first > maxSide || frame->second > maxSide) {
            SDL_RWclose(source);
            error = frame ? fmt::format("a frame of {} x {} pixels is over the limit of {} a side", frame->first,
                                        frame->second, maxSide)
                          : std::string("a GIF without a readable frame");
            return nullptr;
        }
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
