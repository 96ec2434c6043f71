#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// Replaces a file so that a crash at any moment leaves either the old or the new contents: write a
// temp file beside it, rename it over the old one. A synced write also fsyncs the file and the folder,
// so that a power cut cannot lose it either.
class AtomicFile {
public:
    // On failure the old file is untouched, no temp file is left behind and `error` says why.
    static bool Write(const std::filesystem::path& path, std::string_view contents, std::string& error);
    // The same with the temp file given; `sync` false skips the fsyncs, which cost milliseconds.
    static bool Write(const std::filesystem::path& path, const std::filesystem::path& temp, std::string_view contents,
                      bool sync, std::string& error);

    // Makes the name of `file` (just created or renamed) survive a power cut: fsyncs its folder.
    static bool SyncFolderOf(const std::filesystem::path& file, std::string& error);

    static std::filesystem::path TempPathFor(const std::filesystem::path& path);
};

}  // namespace Engine
