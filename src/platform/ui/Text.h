#pragma once

#include "platform/ui/Graphic.h"

#include <string>

namespace Engine {

// Where text sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A UTF-8 text drawn in the object's rectangle. Assigning a string of similar length each frame
// reuses the buffer.
class Text : public Graphic {
public:
    std::string text;
    std::string font;  // empty: the front end's default font
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = true;

    Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

    ENGINE_FIELDS(Text, Graphic, text, font, fontSize, alignment, fontStyle, richText);
};

}  // namespace Engine
