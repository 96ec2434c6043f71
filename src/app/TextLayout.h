#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RichText.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {
class Text;
}

namespace Desktop {

// How UI texts are set with SDL_ttf (HarfBuzz shaping, so Arabic joins and runs right to left) and
// Debian's DejaVu fonts: the font a text uses, where its lines break, the picture of the block (with
// its rich-text colours), and which character lies under a point of it. Needs no window, so measuring
// works anywhere.
class TextLayout {
public:
    struct FontKey {
        int file = 0;
        int size = 0;
        int style = 0;
        bool operator==(const FontKey&) const = default;
    };
    struct Line {
        size_t begin = 0;  // bytes of the plain text
        size_t end = 0;
        int width = 0;  // pixels
    };
    // A text as it is drawn: its characters without mark-up, broken into lines.
    struct Block {
        std::string plain;
        // The plain text's pieces as the mark-up styles them; read as RichText reads it, so that a
        // character index means the same to the layout and to a link handler.
        std::vector<Engine::RichText::Span> spans;
        Engine::Color color;  // the text's own, for the pieces without a colour of their own
        FontKey font;
        bool rightToLeft = false;
        int align = 0;  // 0 left, 1 centre, 2 right (of the alignment's column)
        std::vector<Line> lines;
        int width = 0;   // the widest line
        int height = 0;  // every line's height
        int lineSkip = 0;

        // Some piece has a colour of its own: the picture is drawn in the text's colours.
        bool HasColours() const;
    };

    TextLayout();
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // False when SDL_ttf or the default font is missing: nothing can be set.
    bool ready() const { return ready_; }

    // The plain characters, their styled pieces, the colour and the font of `text` at `pixelSize`,
    // without breaking lines (cheap, and allocation-free once the block has grown: tells whether a
    // drawn block is still current).
    void Prepare(const Engine::Text& text, int pixelSize, Block& block);
    // Sets `text` at `pixelSize`, breaking lines at spaces to fit `wrapPixels` (0: only at line
    // breaks). A word wider than the wrap keeps its own line and sticks out. False when there is
    // nothing to set or no font.
    bool Set(const Engine::Text& text, int pixelSize, int wrapPixels, Block& block);
    // The pixel size and the wrap that a UI text of `fontSize` in a rectangle `boxWidth` canvas units
    // wide is set at, `pixelsPerUnit` pixels to the canvas unit: what the renderer draws, hit-testing
    // reads and layout checks measure.
    static int PixelSize(int fontSize, float pixelsPerUnit);
    static int WrapPixels(float boxWidth, float pixelsPerUnit);
    // The block drawn on transparent, ARGB8888: white, or where the block HasColours, every piece in
    // its colour and the rest in the text's own. The caller frees it. Null on failure.
    SDL_Surface* Render(const Block& block);
    // The character (code point index in the plain text) under `point`, in pixels from the block's
    // upper-left corner; -1 when the point is beside every character.
    int CharacterAt(const Block& block, Engine::Vector2 point);

    static std::filesystem::path FindFont(const std::string& fileName);

private:
    struct FontKeyHash {
        size_t operator()(const FontKey& k) const { return (static_cast<size_t>(k.file) * 131 + k.size) * 7 + k.style; }
    };

    TTF_Font* Font(const FontKey& key);
    int FileIndex(const Engine::Text& text);
    void Shape(TTF_Font* font, bool rightToLeft, int align);
    int Width(TTF_Font* font, std::string_view utf8);
    void BreakParagraph(TTF_Font* font, const std::string& plain, size_t begin, size_t end, int wrap,
                        std::vector<Line>& lines);
    void Paint(TTF_Font* font, const Block& block, SDL_Surface* surface);
    // The pixels [x0, x1) of `line` that its bytes [begin, end) cover, from the block's left edge.
    std::pair<int, int> Extent(TTF_Font* font, const Block& block, const Line& line, size_t begin, size_t end);

    bool ready_ = false;
    std::vector<std::filesystem::path> files_;  // 0: regular, 1: bold, then fonts the scene names
    std::unordered_map<std::string, int> namedFiles_;
    std::unordered_map<FontKey, TTF_Font*, FontKeyHash> fonts_;
    std::string scratch_;
};

}  // namespace Desktop
