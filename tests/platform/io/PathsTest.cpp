/*
 * Checks which source wins when several name the data or the assets directory: an explicit
 * setting, then the environment, then a default. Settings and environment variables belong to the
 * whole process, so ScopedEnv holds the variables for a scope and each test clears the setting it
 * made.
 */
#include "platform/io/Paths.h"

#include "platform/io/ScopedEnv.h"
#include "platform/io/TempDir.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Engine;
using EngineTests::ScopedEnv;
using EngineTests::TempDir;

namespace {

struct DataDirCase {
    const char* name;
    bool useOverride;
    std::optional<std::string> dataEnv;  // relative to the temp folder
    std::optional<std::string> xdgEnv;   // relative to the temp folder unless it starts with "rel:"
    std::string expected;                // relative to the temp folder
};

}  // namespace

TEST(Paths, DataDirectoryPrecedenceAndCreation) {
    const DataDirCase cases[] = {
        {"override beats env", true, "env", "xdg", "override"},
        {"env beats xdg", false, "env", "xdg", "env"},
        {"xdg", false, std::nullopt, "xdg", "xdg/vorlane"},
        {"relative xdg ignored", false, std::nullopt, "rel:xdg", "home/.local/share/vorlane"},
        {"home", false, std::nullopt, std::nullopt, "home/.local/share/vorlane"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each pass, so a directory left by the case before cannot pass for one
        // created now.
        TempDir temp;
        const auto at = [&](const std::string& relative) { return (temp.Path() / relative).string(); };
        ScopedEnv home("HOME", at("home"));
        // An empty optional stands for a variable that is not set.
        ScopedEnv data("VORLANE_DATA_DIR", c.dataEnv ? std::optional(at(*c.dataEnv)) : std::nullopt);
        std::optional<std::string> xdg;
        // "rel:xdg" becomes the plain "xdg", a relative path, which the XDG rules say to ignore;
        // other values become absolute paths in the temp folder.
        if (c.xdgEnv) xdg = c.xdgEnv->starts_with("rel:") ? c.xdgEnv->substr(4) : at(*c.xdgEnv);
        ScopedEnv xdgHome("XDG_DATA_HOME", xdg);
        // An empty path means no override.
        Paths::SetDataDirectory(c.useOverride ? temp.Path() / "override" : std::filesystem::path());

        const auto dir = Paths::DataDirectory();
        EXPECT_EQ(dir, temp.Path() / c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(dir));
        Paths::SetDataDirectory({});
    }
}

TEST(Paths, AssetsDirectoryPrecedence) {
    {
        ScopedEnv assets("VORLANE_ASSETS_DIR", std::nullopt);
        // Here the name is a macro fixed at build time, not the environment variable of the same
        // name cleared above.
        EXPECT_EQ(Paths::AssetsDirectory(), std::filesystem::path(VORLANE_ASSETS_DIR));
        EXPECT_TRUE(std::filesystem::exists(Paths::AssetsDirectory() / "settings.json"));
    }
    ScopedEnv assets("VORLANE_ASSETS_DIR", "/from/env");
    EXPECT_EQ(Paths::AssetsDirectory(), std::filesystem::path("/from/env"));
    Paths::SetAssetsDirectory("/from/flag");
    EXPECT_EQ(Paths::AssetsDirectory(), std::filesystem::path("/from/flag"));
    Paths::SetAssetsDirectory({});
}
