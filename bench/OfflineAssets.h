#pragma once

#include <filesystem>

// The game's assets with the outside services pointed at a local port where nothing answers, so that
// a benchmark never reaches out of the machine (the geolocation lookup fails at once, as offline).
class OfflineAssets {
public:
    // Copies the assets below `dir` and makes the copy the assets directory.
    static void Use(const std::filesystem::path& dir);
    // Back to the shipped assets.
    static void Release();
};
