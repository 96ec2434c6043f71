#pragma once

#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {
class Text;
}

namespace Desktop {

// Turns UI texts into textures with SDL_ttf (HarfBuzz shaping, so Arabic joins and runs right to
// left) and Debian's DejaVu fonts. Each text keeps its texture until its characters, size, wrap
// width or alignment change, so a still menu costs no rasterizing; a text unused for a while is freed.
class TextRasterizer {
public:
    struct Texture {
        GLuint id = 0;
        int width = 0;  // pixels
        int height = 0;
    };

    TextRasterizer();
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // White text on a transparent background, drawn at `pixelSize`, wrapped at `wrapPixels` (0: only
    // at line breaks). Null when there is nothing to draw or no font.
    const Texture* Get(const Engine::Text& text, int pixelSize, int wrapPixels);
    // Frees the textures of texts not drawn for a while; call once a frame.
    void EndFrame();

    static std::filesystem::path FindFont(const std::string& fileName);

private:
    struct FontKey {
        int file;
        int size;
        int style;
        bool operator==(const FontKey&) const = default;
    };
    struct FontKeyHash {
        size_t operator()(const FontKey& k) const { return (static_cast<size_t>(k.file) * 131 + k.size) * 7 + k.style; }
    };
    struct Entry {
        std::string plain;
        FontKey font{};
        int wrap = 0;
        int align = 0;
        Texture texture;
        uint32_t lastUsed = 0;
    };

    TTF_Font* Font(const FontKey& key);
    int FileIndex(const Engine::Text& text);
    bool Rasterize(Entry& entry, TTF_Font* font);

    bool ready_ = false;
    std::vector<std::filesystem::path> files_;  // 0: regular, 1: bold, then fonts the scene names
    std::unordered_map<std::string, int> namedFiles_;
    std::unordered_map<FontKey, TTF_Font*, FontKeyHash> fonts_;
    std::unordered_map<const Engine::Text*, Entry> entries_;
    std::string scratch_;
    uint32_t frame_ = 0;
};

}  // namespace Desktop
