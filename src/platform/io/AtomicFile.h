#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// Replaces a file so that a crash or power cut at any moment leaves either the old or the new
// contents: write a temp file beside it, fsync it, rename it over the old one, fsync the folder.
class AtomicFile {
public:
    // On failure the old file is untouched, no temp file is left behind and `error` says why.
    static bool Write(const std::filesystem::path& path, std::string_view contents, std::string& error);

    static std::filesystem::path TempPathFor(const std::filesystem::path& path);
};

}  // namespace Engine
