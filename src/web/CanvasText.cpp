/*
 * Draws UI texts through a 2D canvas into WebGL textures and finds the character under a point.
 * Get strips the rich text into plain text and spans, works out the pixel settings and redraws
 * only when these differ from the ones kept for that text object. CharacterAt goes through Get
 * first, then measures with the settings kept in the entry, so that hits agree with the drawn
 * picture. Drawing and hit testing both take their lines from Module.vorlaneSetText and their left
 * edge from Module.vorlaneLineLeft, which the page must have defined before either runs.
 */
#include "web/CanvasText.h"

#include "app/TextPlacement.h"
#include "platform/ui/Text.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace Web {
namespace {

constexpr int kMaxPixelSize = 512;

// Draws `plain` (UTF-8) in white, or in its spans' colours, wrapped at `wrap` pixels (0: only at
// line breaks), into the texture `texture`; writes the size drawn. The page's script sets the lines.
EM_JS(void, vorlane_canvas_text, (const char* utf8, const float* spans, int spanCount, int pixelSize, int wrap,
                                  int align, int style, int texture, int* size), {
    const text = UTF8ToString(utf8);
    const set = Module.vorlaneSetText(text, pixelSize, wrap, style);
    const canvas = set.context.canvas, context = set.context, width = set.width, lineHeight = set.lineHeight;
    canvas.width = width;
    canvas.height = set.height;
    context.font = set.font;
    context.textBaseline = "middle";
    context.direction = set.rightToLeft ? "rtl" : "ltr";
    // Byte offsets of the spans to UTF-16 offsets.
    const bytes = new TextEncoder().encode(text);
    const unitAt = (byte) => new TextDecoder().decode(bytes.subarray(0, byte)).length;
    const colours = [];
    for (let i = 0; i < spanCount; ++i) {
        // A pointer counts bytes and HEAPF32 counts floats of 4 bytes, hence the division; a span
        // takes 6 floats. With the table at byte 4000, span 1 starts at index 1006.
        const s = spans / 4 + i * 6;
        const a = HEAPF32[s + 5];
        colours.push([unitAt(HEAPF32[s]), unitAt(HEAPF32[s + 1]),
                      a < 0 ? "#fff" : "rgba(" + HEAPF32[s + 2] * 255 + "," + HEAPF32[s + 3] * 255 + "," + HEAPF32[s + 4] * 255 + "," + a + ")"]);
    }
    set.lines.forEach((range, row) => {
        const a = range[0], b = range[1];
        const y = row * lineHeight + lineHeight / 2;
        const line = text.slice(a, b);
        const lineWidth = context.measureText(line).width;
        const left = Module.vorlaneLineLeft(align, width, lineWidth);
        if (set.rightToLeft || colours.length <= 1) {
            // A right-to-left line is drawn in one call, so the browser can shape and order it as
            // a whole; with two or more spans it is drawn white.
            context.fillStyle = colours.length === 1 ? colours[0][2] : "#fff";
            context.textAlign = set.rightToLeft ? "right" : "left";
            context.fillText(line, set.rightToLeft ? left + lineWidth : left, y);
            return;
        }
        context.textAlign = "left";
        for (const span of colours) {
            // Cuts the span to this line, as a span may run over several: 3 to 12 on a line from 5
            // to 10 gives 5 to 10, and a span that ends before the line gives s >= e and is
            // skipped.
            const s = Math.max(span[0], a), e = Math.min(span[1], b);
            if (s >= e) continue;
            context.fillStyle = span[2];
            // The start is measured over all the line's text before the piece, so rounding or
            // kerning between pieces does not add up along the line.
            context.fillText(text.slice(s, e), left + context.measureText(text.slice(a, s)).width, y);
        }
    });
    GLctx.bindTexture(GLctx.TEXTURE_2D, GL.textures[texture]);
    GLctx.pixelStorei(GLctx.UNPACK_ALIGNMENT, 4);
    GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, canvas);
    HEAP32[size >> 2] = width;
    HEAP32[(size >> 2) + 1] = set.height;
});

// The code point of `plain` drawn under the point (x, y), in pixels from the drawn block's upper-left
// corner, measured as vorlane_canvas_text draws it; -1 beside every character.
EM_JS(int, vorlane_canvas_character_at, (const char* utf8, int pixelSize, int wrap, int align, int style, float x,
                                         float y), {
    const text = UTF8ToString(utf8);
    const set = Module.vorlaneSetText(text, pixelSize, wrap, style);
    const row = Math.floor(y / set.lineHeight);
    if (y < 0 || row >= set.lines.length) return -1;
    const a = set.lines[row][0], b = set.lines[row][1];
    const measure = (end) => set.context.measureText(text.slice(a, end)).width;
    const lineWidth = measure(b);
    let offset = x - Module.vorlaneLineLeft(align, set.width, lineWidth);
    if (offset < 0 || offset >= lineWidth) return -1;
    // A right-to-left line is read from its right end.
    if (set.rightToLeft) offset = lineWidth - offset;
    for (let i = a; i < b;) {
        // A code point above 0xFFFF takes two UTF-16 units; a step of one would cut it in half and
        // measure a broken character.
        const next = i + (text.codePointAt(i) > 0xFFFF ? 2 : 1);
        // The first character whose right edge passes the offset is the hit. The index is turned
        // from UTF-16 units into code points: after one emoji, unit 2 is code point 1.
        if (measure(next) > offset) return Array.from(text.slice(0, i)).length;
        i = next;
    }
    return -1;
});

bool HasColours(const std::vector<Engine::RichText::Span>& spans) {
    return std::any_of(spans.begin(), spans.end(), [](const auto& span) { return span.color.has_value(); });
}

}  // namespace

// Needs the WebGL context the textures were made in to be current still.
CanvasText::~CanvasText() {
    for (auto& [text, entry] : entries_)
        if (entry.texture.id) glDeleteTextures(1, &entry.texture.id);
}

// Returns null for an empty text, before any entry is made. Otherwise the pointer leads into the
// map: it outlives the adding of other texts, but not the removal of this entry.
const CanvasText::Texture* CanvasText::Get(const Engine::Text& text, float pixelsPerUnit, float boxWidth) {
    if (text.richText) {
        Engine::RichText::Scan(text.text, plain_, spans_);
    } else {
        plain_.assign(text.text);
        spans_.clear();
    }
    if (plain_.empty()) return nullptr;
    // The desktop's sizes (TextLayout::PixelSize and WrapPixels).
    const int pixelSize = std::clamp(static_cast<int>(std::lround(static_cast<float>(text.fontSize) * pixelsPerUnit)), 1,
                                     kMaxPixelSize);
    // Rounded down so that lines do not pass the box: 200.5 units at 1.5 give 300 pixels. A
    // negative width becomes 0, which turns wrapping off.
    const int wrap = std::max(static_cast<int>(std::floor(boxWidth * pixelsPerUnit)), 0);
    // Only the remainder counts, so the values 1, 4 and 7 are drawn alike and share a cached
    // picture.
    const int align = static_cast<int>(text.alignment) % 3;
    const bool bold = text.fontStyle == Engine::FontStyle::Bold || text.fontStyle == Engine::FontStyle::BoldAndItalic;
    const bool italic = text.fontStyle == Engine::FontStyle::Italic || text.fontStyle == Engine::FontStyle::BoldAndItalic;
    const int style = (bold ? 1 : 0) | (italic ? 2 : 0);

    // The key is the text's address. Should another text later stand at that address, the
    // comparison below still redraws it when its content or settings differ.
    Entry& entry = entries_[&text];
    entry.lastUsed = frame_;
    if (entry.texture.id && entry.plain == plain_ && entry.spans == spans_ && entry.pixelSize == pixelSize &&
        entry.wrap == wrap && entry.align == align && entry.style == style)
        return &entry.texture;
    entry.plain.assign(plain_);
    entry.spans.assign(spans_.begin(), spans_.end());
    entry.pixelSize = pixelSize;
    entry.wrap = wrap;
    entry.align = align;
    entry.style = style;
    // A redraw uploads into the same texture id, even when the size changes, so an entry makes one
    // texture at most.
    if (!entry.texture.id) entry.texture.id = NewTexture();
    entry.texture.coloured = HasColours(spans_);
    spanTable_.clear();
    if (entry.texture.coloured) {
        // Once one span has a colour, all spans go into the table, those without one in the text's
        // own colour. With no colours the table stays empty and the script draws in white.
        for (const auto& span : spans_) {
            const Engine::Color c = span.color.value_or(text.color);
            spanTable_.insert(spanTable_.end(), {static_cast<float>(span.begin), static_cast<float>(span.end), c.r, c.g,
                                                 c.b, c.a});
        }
    }
    int size[2] = {0, 0};
    vorlane_canvas_text(plain_.c_str(), spanTable_.data(), static_cast<int>(spanTable_.size() / 6), pixelSize, wrap,
                        align, style, static_cast<int>(entry.texture.id), size);
    entry.texture.width = size[0];
    entry.texture.height = size[1];
    return &entry.texture;
}

void CanvasText::EndFrame() { UiText::EndFrame(entries_, frame_); }

// Calling Get here also marks the text as used in this frame, and redraws it if it changed since
// it was last drawn.
int CanvasText::CharacterAt(const Engine::Text& text, Engine::Vector2 canvasPoint, float pixelsPerUnit) {
    const Texture* texture = Get(text, pixelsPerUnit, Desktop::TextPlacement::BoxWidth(text));
    if (!texture) return -1;
    const auto point = Desktop::TextPlacement::PointInBlock(
        text, canvasPoint, pixelsPerUnit, {static_cast<float>(texture->width), static_cast<float>(texture->height)});
    if (!point) return -1;
    // Get returned a texture, so the entry exists and at() cannot throw.
    const Entry& entry = entries_.at(&text);
    return vorlane_canvas_character_at(entry.plain.c_str(), entry.pixelSize, entry.wrap, entry.align, entry.style,
                                       point->x, point->y);
}

}  // namespace Web
