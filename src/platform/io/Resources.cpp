/*
 * Finds a text asset by trying a few extensions in turn and returns its whole contents. LoadText
 * passes the name through IsSafeName before it builds a path or touches the disk.
 */
#include "platform/io/Resources.h"

#include "platform/io/Log.h"
#include "platform/io/Paths.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Engine {

// Backslash and colon are refused because Windows reads them as a separator and a drive mark.
bool Resources::IsSafeName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '\\' || c == ':') return false;
    }
    // Every '/'-separated part must be a plain name: no "", ".", ".." (this also refuses "/abs").
    size_t start = 0;
    while (true) {
        // "loc/en" gives "loc", then "en"; "loc/" gives "loc", then an empty part, and is refused.
        const size_t end = name.find('/', start);
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    if (!IsSafeName(name)) {
        Log::Error("Resources: refused text asset name {:?}", name);
        return std::nullopt;
    }
    const std::filesystem::path dir = Paths::AssetsDirectory();
    for (const char* extension : {".txt", ".json", ""}) {
        std::filesystem::path file = dir / std::filesystem::path(name);
        // Appends to the file name, so "a.b" becomes "a.b.txt" and keeps its own dot.
        file += extension;
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) continue;
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that exists but can't be read ends the search; later extensions aren't tried.
        if (in.bad() || !in.is_open()) {
            Log::Error("Resources: cannot read {}", file.string());
            return std::nullopt;
        }
        return text;
    }
    Log::Error("Resources: text asset \"{}\" not found in {}", name, dir.string());
    return std::nullopt;
}

}  // namespace Engine
