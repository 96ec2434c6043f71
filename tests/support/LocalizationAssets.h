#pragma once

#include <filesystem>

// The game's language tables copied into a test's own assets folder, so that texts shown by key
// read as in the game.
inline void CopyLocalizationTables(const std::filesystem::path& assetsDirectory) {
    const std::filesystem::path from = std::filesystem::path(VORLANE_ASSETS_DIR) / "localization";
    using std::filesystem::copy_options;
    std::filesystem::copy(from, assetsDirectory / "localization",
                          copy_options::recursive | copy_options::overwrite_existing);
}
