/*
 * Works out the data and assets folders from an override, then the environment, then a fallback.
 * Nothing is cached, so each call sees the current override and variables. The mutex guards only
 * the two overrides and is released before the environment is read or a folder is created.
 */
#include "platform/io/Paths.h"

#include "platform/io/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace Engine {
namespace {

// The region lookup may write preferences from the consent SDK's thread.
std::mutex overridesMutex;
// Empty means no override, here and for the assets.
std::filesystem::path dataOverride;
std::filesystem::path assetsOverride;

std::filesystem::path FromEnv(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one both give an empty path, so callers need a single test.
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path HomeDirectory() {
    if (auto home = FromEnv("HOME"); !home.empty()) return home;
    // Without HOME, the user database is asked, and the working directory is the last resort.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return std::filesystem::current_path();
}

std::filesystem::path ResolveDataDirectory() {
    {
        std::lock_guard lock(overridesMutex);
        if (!dataOverride.empty()) return dataOverride;
    }
    if (auto dir = FromEnv("VORLANE_DATA_DIR"); !dir.empty()) return dir;
    // XDG asks that a relative XDG_DATA_HOME be ignored.
    if (auto xdg = FromEnv("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "vorlane";
    return HomeDirectory() / ".local" / "share" / "vorlane";
}

}  // namespace

std::filesystem::path Paths::DataDirectory() {
    std::filesystem::path dir = ResolveDataDirectory();
    std::error_code error;
    // A folder that already exists is no error, so repeated calls stay quiet.
    std::filesystem::create_directories(dir, error);
    if (error) Log::Error("Cannot create the data directory {}: {}", dir.string(), error.message());
    return dir;
}

void Paths::SetDataDirectory(std::filesystem::path directory) {
    std::lock_guard lock(overridesMutex);
    dataOverride = std::move(directory);
}

std::filesystem::path Paths::AssetsDirectory() {
    {
        std::lock_guard lock(overridesMutex);
        if (!assetsOverride.empty()) return assetsOverride;
    }
    if (auto dir = FromEnv("VORLANE_ASSETS_DIR"); !dir.empty()) return dir;
    // A macro set at build time, unlike the environment variable of the same name above.
    return VORLANE_ASSETS_DIR;
}

void Paths::SetAssetsDirectory(std::filesystem::path directory) {
    std::lock_guard lock(overridesMutex);
    assetsOverride = std::move(directory);
}

}  // namespace Engine
