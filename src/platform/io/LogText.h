#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// Helpers for quoting outside text (server answers, links) in log lines.
class LogText {
public:
    // The longest start of `text` of at most `maxBytes` that does not end inside a UTF-8 character,
    // so that a shortened line stays valid UTF-8.
    static std::string_view Prefix(std::string_view text, size_t maxBytes);

    // Outside text fit for a log line: its Prefix of `maxBytes`, control characters (NUL, BEL, ESC,
    // line breaks, DEL, ...) shown as '?', and the whole length said when it was cut.
    static std::string Printable(std::string_view text, size_t maxBytes);
    // The same appended to `out`, for a line built in a kept buffer.
    static void AppendPrintable(std::string& out, std::string_view text, size_t maxBytes);
};

}  // namespace Engine
