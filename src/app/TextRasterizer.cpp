/*
 * Keeps a GL texture for each text object and draws it again when the prepared content no longer
 * matches what the entry remembers. Get prepares the text into prepared_, compares, and on a
 * difference lays it out into block_ for Upload. Every call that touches textures, the destructor
 * included, needs the GL context current.
 */
#include "app/TextRasterizer.h"

#include "app/TextHitTest.h"
#include "platform/ui/Text.h"

namespace Desktop {

TextRasterizer::~TextRasterizer() {
    for (auto& [text, entry] : entries_)
        if (entry.texture.id) glDeleteTextures(1, &entry.texture.id);
}

const TextRasterizer::Texture* TextRasterizer::Get(const Engine::Text& text, int pixelSize, int wrapPixels) {
    if (!layout_.ready()) return nullptr;
    layout_.Prepare(text, pixelSize, prepared_);
    if (prepared_.plain.empty()) return nullptr;
    // Only the column matters to the pixels: anchor 7 gives 1, centre. The row just moves the
    // finished block, in PlaceText.
    const int align = static_cast<int>(text.alignment) % 3;

    Entry& entry = entries_[&text];
    entry.lastUsed = frame_;
    // A texture without colours of its own is multiplied by the text's colour when drawn, so a
    // colour change alone keeps it.
    if (entry.texture.id && entry.plain == prepared_.plain && entry.spans == prepared_.spans && entry.font == prepared_.font &&
        entry.wrap == wrapPixels && entry.align == align && (!entry.texture.coloured || entry.color == prepared_.color))
        return &entry.texture;
    entry.plain.assign(prepared_.plain);
    entry.spans.assign(prepared_.spans.begin(), prepared_.spans.end());
    entry.color = prepared_.color;
    entry.font = prepared_.font;
    entry.wrap = wrapPixels;
    entry.align = align;
    if (!layout_.Set(text, pixelSize, wrapPixels, block_) || !Upload(entry)) {
        entry.texture.width = entry.texture.height = 0;
        return nullptr;
    }
    return &entry.texture;
}

const TextRasterizer::Texture* TextRasterizer::Get(const Engine::Text& text, float pixelsPerUnit, float boxWidth) {
    return Get(text, TextLayout::PixelSize(text.fontSize, pixelsPerUnit), TextLayout::WrapPixels(boxWidth, pixelsPerUnit));
}

bool TextRasterizer::Upload(Entry& entry) {
    SDL_Surface* surface = layout_.Render(block_);
    if (!surface) return false;
    if (!entry.texture.id)
        entry.texture.id = NewTexture();
    else
        glBindTexture(GL_TEXTURE_2D, entry.texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL counts the row length in pixels while the pitch is in bytes, four to a pixel, so padded
    // rows still line up.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, surface->w, surface->h, 0, GL_BGRA, GL_UNSIGNED_BYTE, surface->pixels);
    // This setting is global to the context; left in place, it would skew later uploads such as
    // the sprites'.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    entry.texture.width = surface->w;
    entry.texture.height = surface->h;
    entry.texture.coloured = block_.HasColours();
    SDL_FreeSurface(surface);
    return true;
}

void TextRasterizer::EndFrame() { UiText::EndFrame(entries_, frame_); }

int TextRasterizer::CharacterAt(const Engine::Text& text, Engine::Vector2 canvasPoint, float pixelsPerUnit) {
    return TextHitTest::CharacterAt(layout_, text, canvasPoint, pixelsPerUnit);
}

}  // namespace Desktop
