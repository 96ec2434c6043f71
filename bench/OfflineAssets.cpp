/*
 * Gives the benchmarks their own copy of the assets, with one setting redirected, and later
 * switches back. Both ways the directory is set before the settings are reloaded.
 */
#include "OfflineAssets.h"

#include "platform/io/Paths.h"
#include "platform/io/Settings.h"

#include <nlohmann/json.hpp>

#include <fstream>

void OfflineAssets::Use(const std::filesystem::path& dir) {
    const std::filesystem::path assets = dir / "assets";
    // Without an overwrite option the copy below fails on files that already exist.
    std::filesystem::remove_all(assets);
    std::filesystem::create_directories(dir);
    std::filesystem::copy(VORLANE_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    std::ifstream in(assets / "settings.json");
    nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    in.close();
    if (settings.is_object()) {
        settings["geolocationUrl"] = "http://127.0.0.1:9/";  // the discard port
        // The temporary stream closes here, before Reload.
        std::ofstream(assets / "settings.json") << settings.dump(2);
    }
    Engine::Paths::SetAssetsDirectory(assets);
    Engine::Settings::Reload();
}

void OfflineAssets::Release() {
    Engine::Paths::SetAssetsDirectory({});
    Engine::Settings::Reload();
}
