#pragma once

#include "app/UiText.h"
#include "platform/ui/RichText.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Web {

// UI texts set by the browser's own text engine: drawn into a 2D canvas (so Arabic is shaped and runs
// right to left) and uploaded to a WebGL texture. A text keeps its texture until what it shows
// changes, as on the desktop. The rich text's colours are drawn, in left-to-right texts. A click finds
// the character under it by the same measures, so the links inside texts can be tapped.
class CanvasText : public Desktop::UiText {
public:
    CanvasText() = default;
    ~CanvasText() override;
    CanvasText(const CanvasText&) = delete;
    CanvasText& operator=(const CanvasText&) = delete;

    const Texture* Get(const Engine::Text& text, float pixelsPerUnit, float boxWidth) override;
    void EndFrame() override;
    int CharacterAt(const Engine::Text& text, Engine::Vector2 canvasPoint, float pixelsPerUnit) override;

private:
    struct Entry {
        std::string plain;
        std::vector<Engine::RichText::Span> spans;
        int pixelSize = 0;
        int wrap = 0;
        int align = 0;
        int style = 0;
        Texture texture;
        uint32_t lastUsed = 0;
    };

    std::string plain_;
    std::vector<Engine::RichText::Span> spans_;
    std::vector<float> spanTable_;  // begin, end, r, g, b, a (a < 0: the text's own colour) per span
    std::unordered_map<const Engine::Text*, Entry> entries_;
    uint32_t frame_ = 0;
};

}  // namespace Web
