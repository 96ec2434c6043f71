#pragma once

#include <filesystem>

// The game's vector icons copied into a test's own assets folder, so that a scene built there shows its
// art rather than the missing picture's checkerboard and error.
inline void CopyIcons(const std::filesystem::path& assetsDirectory) {
    using std::filesystem::copy_options;
    std::filesystem::copy(std::filesystem::path(VORLANE_ASSETS_DIR) / "icons", assetsDirectory / "icons",
                          copy_options::recursive | copy_options::overwrite_existing);
}
