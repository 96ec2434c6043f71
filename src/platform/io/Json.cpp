#include "platform/io/Json.h"

#include "platform/io/Log.h"

namespace Engine {

std::optional<nlohmann::json> Json::Parse(std::string_view text) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        std::string_view reason = e.what();
        if (const auto end = reason.find("] "); end != std::string_view::npos) reason.remove_prefix(end + 2);
        // The reason quotes the bytes last read, which may be anything a server sent: printable
        // ASCII only reaches the log.
        std::string printable(reason);
        for (char& c : printable)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
        Log::Error("JSON parse error: {}", printable);
    } catch (const std::exception& e) {
        Log::Error("JSON parse error: {}", e.what());
    }
    return std::nullopt;
}

}  // namespace Engine
