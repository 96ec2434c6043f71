/*
 * Breaks texts into lines, measures them, draws them to a surface and finds the character under a
 * point, all with SDL_ttf. Set fills a Block through Prepare and BreakParagraph; Render and
 * CharacterAt then read that Block and fetch its font again by key. Opened fonts are cached and
 * shared between blocks, so Shape has to set direction, script and alignment again before each
 * block is measured or drawn. Render and CharacterAt use the line breaks and widths stored by Set,
 * which keeps picture and hit test in step.
 */
#include "app/TextLayout.h"

#include "app/TextPreparation.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace Desktop {
namespace {

constexpr int kMaxPixelSize = 512;

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a code point.
bool StartsCodePoint(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

int CodePoints(std::string_view utf8) {
    return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), StartsCodePoint));
}

}  // namespace

// The assets' own fonts directory comes first, so a file there wins over the system's. The
// error_code overload makes an unreadable path count as absent instead of throwing. The result is
// empty when neither directory has the file.
std::filesystem::path TextLayout::FindFont(const std::string& fileName) {
    const std::filesystem::path dirs[] = {Engine::Paths::AssetsDirectory() / "fonts", "/usr/share/fonts/truetype/dejavu"};
    for (const auto& dir : dirs) {
        std::error_code error;
        const auto candidate = dir / fileName;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return {};
}

TextLayout::TextLayout() {
    if (TTF_Init() != 0) {
        Engine::Log::Error("Text: SDL_ttf does not start ({}); texts are not drawn", TTF_GetError());
        return;
    }
    files_ = {FindFont("DejaVuSans.ttf"), FindFont("DejaVuSans-Bold.ttf")};
    if (files_[0].empty()) {
        Engine::Log::Error("Text: DejaVuSans.ttf is not installed (Debian package fonts-dejavu-core); texts are not drawn");
        return;
    }
    // Without the bold file index 1 repeats the regular one, so FileIndex can return 1 in either
    // case.
    if (files_[1].empty()) files_[1] = files_[0];
    ready_ = true;
}

TextLayout::~TextLayout() {
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    // Failed opens are cached as null and skipped.
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (TTF_WasInit()) TTF_Quit();
}

// Returns an index into files_. A named font that is not found keeps -1 in namedFiles_, so the
// search and the log message happen once per name, and the default is then picked by the text's
// weight.
int TextLayout::FileIndex(const Engine::Text& text) {
    const bool bold = text.fontStyle == Engine::FontStyle::Bold || text.fontStyle == Engine::FontStyle::BoldAndItalic;
    if (text.font.empty()) return bold ? 1 : 0;
    // A font the scene names is used when it is installed; otherwise the default stands in.
    auto [it, added] = namedFiles_.try_emplace(text.font, -1);
    if (added) {
        const auto path = FindFont(text.font + ".ttf");
        if (!path.empty()) {
            it->second = static_cast<int>(files_.size());
            files_.push_back(path);
        } else {
            Engine::Log::Info("Text: font '{}' is not installed; DejaVu Sans stands in", text.font);
        }
    }
    return it->second >= 0 ? it->second : (bold ? 1 : 0);
}

// A failed open stays in the cache as null, so it is logged once and not tried again. The style is
// part of the key, so it is set only when the font is opened.
TTF_Font* TextLayout::Font(const FontKey& key) {
    auto [it, added] = fonts_.try_emplace(key, nullptr);
    if (added) {
        it->second = TTF_OpenFont(files_[static_cast<size_t>(key.file)].c_str(), key.size);
        if (!it->second)
            Engine::Log::Error("Text: cannot open {} at {} px: {}", files_[static_cast<size_t>(key.file)].string(), key.size,
                               TTF_GetError());
        else if (key.style != TTF_STYLE_NORMAL)
            TTF_SetFontStyle(it->second, key.style);
    }
    return it->second;
}

bool TextLayout::Block::HasColours() const {
    return std::ranges::any_of(spans, [](const Engine::RichText::Span& span) { return span.color.has_value(); });
}

void TextLayout::Prepare(const Engine::Text& text, int pixelSize, Block& block) {
    if (text.richText) {
        Engine::RichText::Scan(text.text, block.plain, block.spans);
    } else {
        block.plain.assign(text.text);
        block.spans.clear();
        // Plain text becomes one span without a colour, so readers of the spans need no separate
        // case.
        if (!block.plain.empty()) block.spans.push_back({.begin = 0, .end = block.plain.size()});
    }
    block.color = text.color;
    if (!ready_) return;
    const bool italic = text.fontStyle == Engine::FontStyle::Italic || text.fontStyle == Engine::FontStyle::BoldAndItalic;
    const int fileIndex = FileIndex(text);
    // The bold file is bold already; a scene font is made bold by SDL_ttf.
    const bool bold = fileIndex > 1 && (text.fontStyle == Engine::FontStyle::Bold ||
                                        text.fontStyle == Engine::FontStyle::BoldAndItalic);
    block.font = {fileIndex, std::clamp(pixelSize, 1, kMaxPixelSize),
                  (italic ? TTF_STYLE_ITALIC : 0) | (bold ? TTF_STYLE_BOLD : 0)};
}

void TextLayout::Shape(TTF_Font* font, bool rightToLeft, int align) {
    TTF_SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, rightToLeft ? "Arab" : "Latn");
    TTF_SetFontWrappedAlign(font, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                               : TTF_WRAPPED_ALIGN_RIGHT);
}

// SDL_ttf wants a terminated string, which a view into the middle of a text is not, so the bytes
// are copied into scratch_, whose storage is reused. A failed measurement counts as 0.
int TextLayout::Width(TTF_Font* font, std::string_view utf8) {
    if (utf8.empty()) return 0;
    scratch_.assign(utf8);
    int w = 0, h = 0;
    return TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) == 0 ? w : 0;
}

// Splits the bytes [begin, end) into lines and appends at least one, even for an empty paragraph.
// For "ab cd/ef" the breaks come after "ab", after "cd/" and at the end. If "ab cd/" fits but the
// whole does not, the lines are [0, 6) and [6, 8).
void TextLayout::BreakParagraph(TTF_Font* font, const std::string& plain, size_t begin, size_t end, int wrap,
                                std::vector<Line>& lines) {
    const std::string_view text(plain);
    // A line may end at a space, which is dropped, or after a slash ("share/target"), which stays.
    struct Break {
        size_t lineEnd, nextStart;
    };
    auto nextBreak = [&](size_t from) -> Break {
        const size_t at = text.find_first_of(" /", from);
        if (at == std::string_view::npos || at >= end) return {end, end};
        return text[at] == ' ' ? Break{at, at + 1} : Break{at + 1, at + 1};
    };
    size_t start = begin;
    // The first piece is taken without measuring, so a word wider than the wrap still gets a line
    // and the loop moves on.
    while (true) {
        // Greedy: the line takes pieces while the pieces so far fit.
        Break cut = wrap > 0 ? nextBreak(start) : Break{end, end};
        while (cut.lineEnd < end) {
            const Break further = nextBreak(cut.nextStart);
            // The whole line so far is measured again, not just the new piece, because shaping and
            // kerning act across the join.
            if (Width(font, text.substr(start, further.lineEnd - start)) > wrap) break;
            cut = further;
        }
        lines.push_back({start, cut.lineEnd, Width(font, text.substr(start, cut.lineEnd - start))});
        if (cut.lineEnd >= end) return;
        start = cut.nextStart;
    }
}

int TextLayout::PixelSize(int fontSize, float pixelsPerUnit) {
    return static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelsPerUnit));
}

// Rounded down so that the wrap does not exceed the box: 100.5 units at 1.5 pixels each are
// 150.75, which gives 150.
int TextLayout::WrapPixels(float boxWidth, float pixelsPerUnit) {
    return std::max(static_cast<int>(std::floor(boxWidth * pixelsPerUnit)), 0);
}

bool TextLayout::Set(const Engine::Text& text, int pixelSize, int wrapPixels, Block& block) {
    if (!ready_) return false;
    Prepare(text, pixelSize, block);
    if (block.plain.empty()) return false;
    TTF_Font* font = Font(block.font);
    if (!font) return false;
    block.rightToLeft = TextPreparation::IsArabic(block.plain);
    // The remainder leaves the column of the alignment: a value of 4 gives 1, centre.
    block.align = static_cast<int>(text.alignment) % 3;
    Shape(font, block.rightToLeft, block.align);
    block.lines.clear();
    // Each newline ends a paragraph, and one at the very end still opens an empty last line: "a\n"
    // gives two lines.
    for (size_t begin = 0;;) {
        size_t end = block.plain.find('\n', begin);
        if (end == std::string::npos) end = block.plain.size();
        BreakParagraph(font, block.plain, begin, end, wrapPixels, block.lines);
        if (end >= block.plain.size()) break;
        begin = end + 1;
    }
    block.width = 0;
    for (const Line& line : block.lines) block.width = std::max(block.width, line.width);
    block.lineSkip = TTF_FontLineSkip(font);
    // The last line counts with the font's full height, the others with the line skip: three lines
    // with a skip of 20 and a height of 18 make 58. There is at least one line here, so size() - 1
    // does not wrap around.
    block.height = block.lineSkip * static_cast<int>(block.lines.size() - 1) + TTF_FontHeight(font);
    return true;
}

SDL_Surface* TextLayout::Render(const Block& block) {
    TTF_Font* font = ready_ ? Font(block.font) : nullptr;
    if (!font || block.lines.empty()) return nullptr;
    Shape(font, block.rightToLeft, block.align);
    // The breaks are ours; SDL_ttf only starts a new line at each of them.
    std::string joined;
    for (size_t i = 0; i < block.lines.size(); ++i) {
        if (i > 0) joined.push_back('\n');
        joined.append(block.plain, block.lines[i].begin, block.lines[i].end - block.lines[i].begin);
    }
    // A block of empty lines alone has nothing to draw.
    if (joined.find_first_not_of('\n') == std::string::npos) return nullptr;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, joined.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    // Paint reads and writes the pixels as 32-bit ARGB values, so another format is converted
    // first. The old surface is freed even if the conversion fails, and the result is then null.
    if (rendered && rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        rendered = converted;
    }
    // The whole block is shaped at once, so Arabic joins across a colour change; the colours are
    // laid over the shaped picture, piece by piece.
    if (rendered && block.HasColours()) Paint(font, block, rendered);
    return rendered;
}

// Both edges are measured from the line's start, because a piece measured alone could miss the
// shaping with its neighbours. With before 30, through 50, a line width of 100 and an offset of
// 10, the result is 40 to 60, or 60 to 80 from right to left. The font must already be shaped for
// this block.
std::pair<int, int> TextLayout::Extent(TTF_Font* font, const Block& block, const Line& line, size_t begin, size_t end) {
    const std::string_view text(block.plain);
    const int before = Width(font, text.substr(line.begin, begin - line.begin));
    const int through = Width(font, text.substr(line.begin, end - line.begin));
    const int free = block.width - line.width;
    const int offset = block.align == 0 ? 0 : block.align == 1 ? free / 2 : free;
    // A right-to-left line starts at its right end.
    if (block.rightToLeft) return {offset + line.width - through, offset + line.width - before};
    return {offset + before, offset + through};
}

void TextLayout::Paint(TTF_Font* font, const Block& block, SDL_Surface* surface) {
    struct Piece {
        int x0, x1;
        Engine::Color color;
    };
    std::vector<Piece> pieces;
    auto channel = [](float value) { return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); };
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    for (size_t row = 0; row < block.lines.size(); ++row) {
        const Line& line = block.lines[row];
        pieces.clear();
        for (const Engine::RichText::Span& span : block.spans) {
            // A span may run over several lines, so it is cut to the part on this one.
            const size_t begin = std::max(span.begin, line.begin), end = std::min(span.end, line.end);
            if (!span.color || begin >= end) continue;
            const auto [x0, x1] = Extent(font, block, line, begin, end);
            pieces.push_back({x0, x1, *span.color});
        }
        // Each line colours the band down to the next line's top; the last one to the bottom.
        const int top = static_cast<int>(row) * block.lineSkip;
        const int bottom = row + 1 == block.lines.size() ? surface->h : top + block.lineSkip;
        for (int y = std::max(top, 0); y < std::min(bottom, surface->h); ++y) {
            auto* pixels = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                Engine::Color color = block.color;
                // Where pieces overlap by a pixel, the later one wins.
                for (const Piece& piece : pieces)
                    if (x >= piece.x0 && x < piece.x1) color = piece.color;
                // The white picture's alpha is the glyph's coverage. It is scaled by the colour's
                // alpha, so smooth edges stay: coverage 128 at alpha 0.5 (128) gives 64.
                const uint32_t coverage = pixels[x] >> 24;
                const uint32_t alpha = (coverage * channel(color.a) + 127) / 255;
                pixels[x] = (alpha << 24) | (channel(color.r) << 16) | (channel(color.g) << 8) | channel(color.b);
            }
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

// Expects a block filled by Set.
int TextLayout::CharacterAt(const Block& block, Engine::Vector2 point) {
    TTF_Font* font = ready_ ? Font(block.font) : nullptr;
    if (!font || block.lineSkip <= 0 || point.y < 0 || point.y >= static_cast<float>(block.height)) return -1;
    // The font's height can exceed the line skip, so a point near the bottom could divide to a row
    // past the last one.
    const auto row = std::min(static_cast<size_t>(point.y / static_cast<float>(block.lineSkip)), block.lines.size() - 1);
    const Line& line = block.lines[row];
    const int free = block.width - line.width;
    // The half is taken in whole pixels, as in Extent, so that hits and colours agree.
    const float offset = block.align == 0 ? 0.0f : block.align == 1 ? static_cast<float>(free / 2) : static_cast<float>(free);
    float x = point.x - offset;
    if (x < 0 || x >= static_cast<float>(line.width)) return -1;
    Shape(font, block.rightToLeft, block.align);
    // A right-to-left line starts at its right end.
    if (block.rightToLeft) x = static_cast<float>(line.width) - x;
    const std::string_view text(block.plain);
    // Counting from the start of the plain text includes the spaces and newlines dropped at line
    // breaks.
    int index = CodePoints(text.substr(0, line.begin));
    for (size_t i = line.begin; i < line.end; ++index) {
        size_t next = i + 1;
        while (next < line.end && !StartsCodePoint(text[next])) ++next;
        // The first character whose right edge lies beyond x is the one hit: with edges at 10, 18
        // and 30, x = 18 finds the third.
        if (static_cast<float>(Width(font, text.substr(line.begin, next - line.begin))) > x) return index;
        i = next;
    }
    return -1;
}

}  // namespace Desktop
