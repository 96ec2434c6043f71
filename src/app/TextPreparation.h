#pragma once

#include <string>
#include <string_view>

namespace Desktop {

// What the rasterizer needs to know of a UI text before it draws it: the characters without rich-text
// tags, and whether it runs right to left.
class TextPreparation {
public:
    // Copies `text` into `out` without the tags b, i, color, size, material and link (opening and
    // closing); anything else between angle brackets is kept as written.
    static void StripRichText(std::string_view text, std::string& out);
    // True when the text holds Arabic letters: it is shaped as Arabic and laid out right to left.
    static bool IsArabic(std::string_view utf8);
};

}  // namespace Desktop
