#include "web/CanvasText.h"

#include "platform/ui/Text.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace Web {
namespace {

constexpr int kMaxPixelSize = 512;

// Draws `plain` (UTF-8) in white, or in its spans' colours, wrapped at `wrap` pixels (0: only at
// line breaks), into the texture `texture`; writes the size drawn. Lines are 1.2 font sizes apart.
EM_JS(void, vorlane_canvas_text, (const char* utf8, const float* spans, int spanCount, int pixelSize, int wrap,
                                  int align, int style, int texture, int* size), {
    const text = UTF8ToString(utf8);
    const canvas = Module.vorlaneTextCanvas || (Module.vorlaneTextCanvas = document.createElement("canvas"));
    const context = canvas.getContext("2d", {willReadFrequently: false});
    const font = (style & 2 ? "italic " : "") + (style & 1 ? "bold " : "") + pixelSize + "px sans-serif";
    const rightToLeft = /[\u0600-\u06FF\u0750-\u077F\u08A0-\u08FF\uFB50-\uFDFF\uFE70-\uFEFF]/.test(text);
    context.font = font;
    // Lines of [start, end) in UTF-16 units of `text`, broken at spaces to fit `wrap`.
    const lines = [];
    for (let paragraphStart = 0; paragraphStart <= text.length;) {
        let paragraphEnd = text.indexOf("\n", paragraphStart);
        if (paragraphEnd < 0) paragraphEnd = text.length;
        let start = paragraphStart;
        const end = paragraphEnd;
        paragraphStart = paragraphEnd + 1;
        while (true) {
            let cut = end;
            if (wrap > 0) {
                while (cut > start && context.measureText(text.slice(start, cut)).width > wrap) {
                    const space = text.lastIndexOf(" ", cut - 1);
                    cut = space > start ? space : cut - 1;
                }
                if (cut === start) cut = Math.min(end, start + 1);
            }
            lines.push([start, cut]);
            if (cut >= end) break;
            start = text[cut] === " " ? cut + 1 : cut;
        }
    }
    const lineHeight = Math.ceil(pixelSize * 1.2);
    let width = 1;
    for (const line of lines) width = Math.max(width, Math.ceil(context.measureText(text.slice(line[0], line[1])).width));
    if (wrap > 0) width = Math.min(Math.max(width, 1), Math.max(wrap, 1));
    const height = Math.max(1, lineHeight * lines.length);
    canvas.width = width;
    canvas.height = height;
    context.font = font;
    context.textBaseline = "middle";
    context.direction = rightToLeft ? "rtl" : "ltr";
    // Byte offsets of the spans to UTF-16 offsets.
    const bytes = new TextEncoder().encode(text);
    const unitAt = (byte) => new TextDecoder().decode(bytes.subarray(0, byte)).length;
    const colours = [];
    for (let i = 0; i < spanCount; ++i) {
        const s = spans / 4 + i * 6;
        const a = HEAPF32[s + 5];
        colours.push([unitAt(HEAPF32[s]), unitAt(HEAPF32[s + 1]),
                      a < 0 ? "#fff" : "rgba(" + HEAPF32[s + 2] * 255 + "," + HEAPF32[s + 3] * 255 + "," + HEAPF32[s + 4] * 255 + "," + a + ")"]);
    }
    lines.forEach((range, row) => {
        const a = range[0], b = range[1];
        const y = row * lineHeight + lineHeight / 2;
        const line = text.slice(a, b);
        const lineWidth = context.measureText(line).width;
        const left = align === 0 ? 0 : align === 1 ? (width - lineWidth) / 2 : width - lineWidth;
        if (rightToLeft || colours.length <= 1) {
            context.fillStyle = colours.length === 1 ? colours[0][2] : "#fff";
            context.textAlign = rightToLeft ? "right" : "left";
            context.fillText(line, rightToLeft ? left + lineWidth : left, y);
            return;
        }
        context.textAlign = "left";
        for (const span of colours) {
            const s = Math.max(span[0], a), e = Math.min(span[1], b);
            if (s >= e) continue;
            context.fillStyle = span[2];
            context.fillText(text.slice(s, e), left + context.measureText(text.slice(a, s)).width, y);
        }
    });
    GLctx.bindTexture(GLctx.TEXTURE_2D, GL.textures[texture]);
    GLctx.pixelStorei(GLctx.UNPACK_ALIGNMENT, 4);
    GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, canvas);
    HEAP32[size >> 2] = width;
    HEAP32[(size >> 2) + 1] = height;
});

bool HasColours(const std::vector<Engine::RichText::Span>& spans) {
    return std::any_of(spans.begin(), spans.end(), [](const auto& span) { return span.color.has_value(); });
}

}  // namespace

CanvasText::~CanvasText() {
    for (auto& [text, entry] : entries_)
        if (entry.texture.id) glDeleteTextures(1, &entry.texture.id);
}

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
    const int wrap = std::max(static_cast<int>(std::floor(boxWidth * pixelsPerUnit)), 0);
    const int align = static_cast<int>(text.alignment) % 3;
    const bool bold = text.fontStyle == Engine::FontStyle::Bold || text.fontStyle == Engine::FontStyle::BoldAndItalic;
    const bool italic = text.fontStyle == Engine::FontStyle::Italic || text.fontStyle == Engine::FontStyle::BoldAndItalic;
    const int style = (bold ? 1 : 0) | (italic ? 2 : 0);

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
    if (!entry.texture.id) {
        glGenTextures(1, &entry.texture.id);
        glBindTexture(GL_TEXTURE_2D, entry.texture.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    entry.texture.coloured = HasColours(spans_);
    spanTable_.clear();
    if (entry.texture.coloured) {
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

}  // namespace Web
