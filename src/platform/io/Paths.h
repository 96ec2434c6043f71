#pragma once

#include <filesystem>

namespace Engine {

// Where the game keeps the player's files and finds its read-only assets.
class Paths {
public:
    // The override, else $VORLANE_DATA_DIR, else $XDG_DATA_HOME/vorlane, else ~/.local/share/vorlane.
    // Created on demand; a failure to create it is logged and the path is still returned.
    static std::filesystem::path DataDirectory();
    // An empty path removes the override (the command-line flag sets it).
    static void SetDataDirectory(std::filesystem::path directory);

    // The override, else $VORLANE_ASSETS_DIR, else the repository's assets/ folder.
    static std::filesystem::path AssetsDirectory();
    static void SetAssetsDirectory(std::filesystem::path directory);
};

}  // namespace Engine
