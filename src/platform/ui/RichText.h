#pragma once

#include "platform/math/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A UI text's mark-up split into runs of plain characters, for drawing and for finding the link
// under a click. Understood: <color=#RRGGBB> or #RRGGBBAA and </color> (nested), <link="id"> or
// <link=id> and </link>; <b>, <i>, <size=..>, <material=..> and their closing tags are dropped.
// Anything else that looks like a tag, and a "<" that opens none, stays as text.
class RichText {
public:
    struct Run {
        std::string text;            // UTF-8, without tags
        std::optional<Color> color;  // empty: the text component's colour
        int link = -1;               // index into linkIds(), -1 outside every link
        int firstCharacter = 0;      // in the plain text, counted in code points
        int characterCount = 0;
    };
    // A run as bytes of a plain text kept elsewhere.
    struct Span {
        size_t begin = 0;
        size_t end = 0;
        std::optional<Color> color;
        int link = -1;
        bool operator==(const Span&) const = default;
    };

    static RichText Parse(std::string_view markup);
    // The same reading into buffers the caller keeps, so that a text read every frame allocates
    // nothing once they have grown. `linkIds` may be null when the links' targets are not wanted.
    static void Scan(std::string_view markup, std::string& plain, std::vector<Span>& spans,
                     std::vector<std::string>* linkIds = nullptr);

    const std::vector<Run>& runs() const { return runs_; }
    // The links' identifiers (the values of their tags) in the order they open.
    const std::vector<std::string>& linkIds() const { return linkIds_; }
    std::string PlainText() const;

    // The link index under a character of the plain text or under a run; -1 for none (also for an
    // index out of range).
    int FindLinkAtCharacter(int characterIndex) const;
    int FindLinkAtRun(int runIndex) const;

private:
    std::vector<Run> runs_;
    std::vector<std::string> linkIds_;
};

}  // namespace Engine
