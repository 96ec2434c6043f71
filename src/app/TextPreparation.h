#pragma once

#include <string_view>

namespace Desktop {

// What the rasterizer needs to know of a UI text's characters before it sets them: whether they run
// right to left.
class TextPreparation {
public:
    // True when the text holds Arabic letters: it is shaped as Arabic and laid out right to left.
    static bool IsArabic(std::string_view utf8);
};

}  // namespace Desktop
