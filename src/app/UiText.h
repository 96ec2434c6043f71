#pragma once

#include "app/GlApi.h"
#include "platform/math/Vector2.h"

#include <cstdint>

namespace Engine {
class Text;
}

namespace Desktop {

// What the UI renderer needs of a text engine: a UI text set as it is shown, in a texture; and what
// the controls need of it: the character under a click, so that a link inside a text can be tapped.
// The desktop sets texts with SDL_ttf (TextRasterizer), the web page with the browser's own text engine.
class UiText {
public:
    struct Texture {
        GLuint id = 0;
        int width = 0;  // pixels
        int height = 0;
        // The text's colours are in the texture: draw it tinted only by what lies above the text
        // (groups' alpha, a switched-off control), not by the text's own colour. Otherwise it is
        // white, for the text's colour.
        bool coloured = false;
    };

    virtual ~UiText() = default;

    // The text on a transparent background for a box `boxWidth` canvas units wide, at
    // `pixelsPerUnit`. Null when there is nothing to draw.
    virtual const Texture* Get(const Engine::Text& text, float pixelsPerUnit, float boxWidth) = 0;
    // Frees the textures of texts not drawn for a while; call once a frame.
    virtual void EndFrame() = 0;
    // The code point index in the text's plain characters under a point of the canvas, with the text
    // set as it is drawn at `pixelsPerUnit`; -1 beside every character.
    virtual int CharacterAt(const Engine::Text& text, Engine::Vector2 canvasPoint, float pixelsPerUnit) = 0;

protected:
    // A new texture for a text: linear, clamped at its edges; bound.
    static GLuint NewTexture() {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return id;
    }

    // Counts a frame and, once a second, frees the textures of the entries (each with `texture` and
    // `lastUsed`) not drawn for two seconds.
    template <class Entries>
    static void EndFrame(Entries& entries, uint32_t& frame) {
        constexpr uint32_t kKeepFrames = 120;
        if (++frame % 60 != 0) return;
        for (auto it = entries.begin(); it != entries.end();) {
            if (frame - it->second.lastUsed > kKeepFrames) {
                if (it->second.texture.id) glDeleteTextures(1, &it->second.texture.id);
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
    }
};

}  // namespace Desktop
