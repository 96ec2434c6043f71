#pragma once

#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

// Small encoded pictures for the tests of the picture decoder and the promotion button.
namespace TestPictures {

// width x height pixels, RGBA, rows from the top; every pixel a different colour, alpha falling.
inline std::vector<uint8_t> Pattern(int width, int height) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            rgba.push_back(static_cast<uint8_t>(40 * x + 10));
            rgba.push_back(static_cast<uint8_t>(70 * y + 20));
            rgba.push_back(static_cast<uint8_t>(200 - 30 * x));
            rgba.push_back(static_cast<uint8_t>(255 - 50 * (x + y)));
        }
    return rgba;
}

inline void Append(void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

inline std::string Png(int width, int height, const std::vector<uint8_t>& rgba) {
    std::string out;
    stbi_write_png_to_func(&Append, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}
inline std::string Png(int width, int height) { return Png(width, height, Pattern(width, height)); }

// Colour only: these formats carry no alpha here.
inline std::string Bmp(int width, int height, const std::vector<uint8_t>& rgb) {
    std::string out;
    stbi_write_bmp_to_func(&Append, &out, width, height, 3, rgb.data());
    return out;
}
inline std::string Jpeg(int width, int height, const std::vector<uint8_t>& rgb) {
    std::string out;
    stbi_write_jpg_to_func(&Append, &out, width, height, 3, rgb.data(), 95);
    return out;
}

// A PNG whose header claims width x height; its data is that of a 1 x 1 picture.
inline std::string PngClaiming(uint32_t width, uint32_t height) {
    std::string png = Png(1, 1);
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    return png;
}

// A GIF header (logical screen of width x height) with nothing after it.
inline std::string GifClaiming(uint16_t width, uint16_t height) {
    std::string gif = "GIF89a";
    gif += static_cast<char>(width & 0xff);
    gif += static_cast<char>(width >> 8);
    gif += static_cast<char>(height & 0xff);
    gif += static_cast<char>(height >> 8);
    gif += std::string("\xf0\x00\x00", 3);
    return gif;
}

}  // namespace TestPictures
