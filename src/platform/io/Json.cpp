#include "platform/io/Json.h"

#include "platform/io/Log.h"

#include <string>

namespace Engine {
namespace {

constexpr size_t kReasonBytes = 200;

// The reason quotes the bytes last read, which may be anything a server sent, up to most of the
// answer: printable ASCII only reaches the log, and not much of it.
std::string Printable(std::string_view reason) {
    std::string out(reason.substr(0, kReasonBytes));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    if (reason.size() > kReasonBytes) out += "...";
    return out;
}

}  // namespace

std::optional<nlohmann::json> Json::Parse(std::string_view text) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        std::string_view reason = e.what();
        if (const auto end = reason.find("] "); end != std::string_view::npos) reason.remove_prefix(end + 2);
        Log::Error("JSON parse error: {}", Printable(reason));
    } catch (const std::exception& e) {
        Log::Error("JSON parse error: {}", e.what());
    }
    return std::nullopt;
}

}  // namespace Engine
