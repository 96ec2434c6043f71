/*
 * Reads mark-up in one pass from left to right, splitting it into plain text and styled spans.
 * Scan finds each tag and offers it to a Scanner, which tracks the open colours and link and ends
 * a span whenever a tag may change the style; what it refuses is copied as text. Parse calls Scan
 * and turns the spans into runs that own their text. Spans are measured in bytes but runs in code
 * points, so their positions must not be mixed.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes the value with or without quotes; a length of 7 is "#" with three channels, 9 adds alpha,
// which otherwise stays 1. "#FF8000" gives 1, 128/255, 0 and 1.
std::optional<Color> ParseHexColor(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.empty() || value.front() != '#' || (value.size() != 7 && value.size() != 9)) return std::nullopt;
    std::array<float, 4> channels{0, 0, 0, 1};
    // For 7 characters i runs from 0 to 2, for 9 it reaches 3, so both digits of each pair lie
    // inside the value.
    for (size_t i = 0; i * 2 + 1 < value.size(); ++i) {
        const int hi = HexDigit(value[1 + i * 2]);
        const int lo = HexDigit(value[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

int CountCodePoints(std::string_view utf8) {
    int count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter such
    // as "é" counts once.
    for (const char c : utf8)
        if ((static_cast<uint8_t>(c) & 0xC0) != 0x80) ++count;
    return count;
}

// The tag starting at markup[start] == '<': its inside (between '<' and '>') and the position after
// it. A quoted value may hold '>'. Empty when no '>' closes it.
std::optional<std::pair<std::string_view, size_t>> TagAt(std::string_view markup, size_t start) {
    size_t i = start + 1;
    // Whichever of "=" and ">" comes first decides. In <link="a>b"> the "=" does, and the search
    // for the end resumes after the closing quote, past the inner ">".
    const size_t equals = markup.find_first_of("=>", i);
    if (equals == std::string_view::npos) return std::nullopt;
    if (markup[equals] == '=' && equals + 1 < markup.size() && markup[equals + 1] == '"') {
        const size_t quote = markup.find('"', equals + 2);
        if (quote == std::string_view::npos) return std::nullopt;
        i = quote + 1;
    } else {
        i = equals;
    }
    const size_t close = markup.find('>', i);
    if (close == std::string_view::npos) return std::nullopt;
    return std::pair{markup.substr(start + 1, close - start - 1), close + 1};
}

// The name must end the tag or be followed by "=", so "b" and "size=20" are dropped while "bold"
// stays as text.
bool IsDroppedTag(std::string_view inside) {
    if (!inside.empty() && inside.front() == '/') inside.remove_prefix(1);
    for (const std::string_view name : {"b", "i", "size", "material"}) {
        if (!inside.starts_with(name)) continue;
        const std::string_view rest = inside.substr(name.size());
        if (rest.empty() || rest.front() == '=') return true;
    }
    return false;
}

std::string Unquote(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// Follows the tags as they open and close, and cuts the plain text into spans of one style.
class Scanner {
public:
    // The Scanner writes straight into the caller's buffers, which must outlive it; links may be
    // null.
    Scanner(std::string& plain, std::vector<RichText::Span>& spans, std::vector<std::string>* links)
        : plain_(plain), spans_(spans), links_(links) {}

    // Applies a tag; false when it is not one we understand, so it stays as text.
    bool Apply(std::string_view inside) {
        if (inside == "/color") {
            // A closing tag with no open colour changes nothing, yet it still counts as understood
            // and is left out of the text.
            if (depth_ > 0) --depth_;
            return Restyle();
        }
        if (inside == "/link") {
            // Links do not nest: one closing tag ends the link however many were opened.
            link_ = -1;
            return Restyle();
        }
        if (inside.starts_with("color=")) {
            const std::optional<Color> color = ParseHexColor(inside.substr(6));
            if (!color) return false;
            // Deeper than the stack, a colour replaces the innermost one kept.
            colors_[std::min(depth_, kMaxDepth - 1)] = *color;
            // Depth counts on past the stack's size, so that every later closing tag still pairs
            // with an opening one.
            ++depth_;
            return Restyle();
        }
        if (inside.starts_with("link=")) {
            if (links_) links_->push_back(Unquote(inside.substr(5)));
            // Links are numbered even when their targets are not collected, so spans carry the
            // same indices either way.
            link_ = ++linksSeen_ - 1;
            return Restyle();
        }
        return IsDroppedTag(inside);
    }

    void Flush() {
        // Tags standing side by side leave no text between them and so produce no span.
        if (plain_.size() > begin_) spans_.push_back({begin_, plain_.size(), spanColor_, spanLink_});
        begin_ = plain_.size();
    }

private:
    static constexpr size_t kMaxDepth = 16;

    // Ends the span so far in its style; the next one takes the tags' style as it now is.
    bool Restyle() {
        Flush();
        // With two colours open the index is 1, the inner one; from depth 16 on it stays at 15.
        spanColor_ = depth_ == 0 ? std::nullopt : std::optional<Color>(colors_[std::min(depth_, kMaxDepth) - 1]);
        spanLink_ = link_;
        return true;
    }

    std::string& plain_;
    std::vector<RichText::Span>& spans_;
    std::vector<std::string>* links_;
    std::array<Color, kMaxDepth> colors_{};
    size_t depth_ = 0;
    int link_ = -1;
    int linksSeen_ = 0;
    size_t begin_ = 0;
    std::optional<Color> spanColor_;
    int spanLink_ = -1;
};

}  // namespace

void RichText::Scan(std::string_view markup, std::string& plain, std::vector<Span>& spans,
                    std::vector<std::string>* linkIds) {
    plain.clear();
    spans.clear();
    if (linkIds) linkIds->clear();
    Scanner scanner(plain, spans, linkIds);
    size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] == '<') {
            // When a tag is refused only its "<" is copied and reading goes on at the next
            // character. In "a < <b>c" the first "<" is kept, and <b> is still found and dropped.
            if (const auto tag = TagAt(markup, i); tag && scanner.Apply(tag->first)) {
                i = tag->second;
                continue;
            }
        }
        plain.push_back(markup[i++]);
    }
    // No tag follows the last piece of text, so it has to be closed here.
    scanner.Flush();
}

RichText RichText::Parse(std::string_view markup) {
    RichText result;
    std::string plain;
    std::vector<Span> spans;
    Scan(markup, plain, spans, &result.linkIds_);
    int character = 0;
    for (const Span& span : spans) {
        // The first character is the total of all earlier runs: after runs of 3 and 2 characters
        // the next starts at 5.
        Run run{plain.substr(span.begin, span.end - span.begin), span.color, span.link, character, 0};
        run.characterCount = CountCodePoints(run.text);
        character += run.characterCount;
        result.runs_.push_back(std::move(run));
    }
    return result;
}

std::string RichText::PlainText() const {
    std::string text;
    for (const Run& run : runs_) text += run.text;
    return text;
}

int RichText::FindLinkAtCharacter(int characterIndex) const {
    // Each run's range excludes its end, so with runs of 3 and 2 characters index 3 falls in the
    // second.
    for (const Run& run : runs_)
        if (characterIndex >= run.firstCharacter && characterIndex < run.firstCharacter + run.characterCount)
            return run.link;
    return -1;
}

int RichText::FindLinkAtRun(int runIndex) const {
    if (runIndex < 0 || runIndex >= static_cast<int>(runs_.size())) return -1;
    return runs_[static_cast<size_t>(runIndex)].link;
}

}  // namespace Engine
