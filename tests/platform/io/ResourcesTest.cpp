/*
 * Checks how a text asset's name is turned into a file under the assets folder: the order in which
 * extensions are tried, the answer to a miss, and the names turned down before any lookup counts.
 * The fixture builds a small tree in a temporary folder and points Paths at its assets subfolder,
 * so each test calls Resources::LoadText against known contents.
 */
#include "platform/io/Resources.h"

#include "platform/io/LogCapture.h"
#include "platform/io/Paths.h"
#include "platform/io/TempDir.h"

#include <gtest/gtest.h>

using namespace Engine;
using EngineTests::TempDir;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sits beside the assets folder, so "../secret" plus ".txt" names a real file and a lookup
        // that climbed out would return "outside".
        root.Write("secret.txt", "outside");
        root.Write("assets/levels.txt", "1.0 in out");
        root.Write("assets/both.txt", "txt wins");
        root.Write("assets/both.json", "{}");
        root.Write("assets/data.json", "{\"a\": 1}");
        root.Write("assets/LICENSE", "plain");
        root.Write("assets/loc/en.txt", "hello");
        Paths::SetAssetsDirectory(root.Path() / "assets");
    }
    void TearDown() override { Paths::SetAssetsDirectory({}); }

    TempDir root;
};

}  // namespace

TEST_F(ResourcesTest, FindsTextByNameTryingTxtThenJsonThenBare) {
    const std::pair<const char*, const char*> cases[] = {
        {"levels", "1.0 in out"}, {"both", "txt wins"}, {"data", "{\"a\": 1}"},
        {"LICENSE", "plain"},     {"loc/en", "hello"},  {"levels.txt", "1.0 in out"},
    };
    // "both" exists with two extensions and must give the .txt text, while "levels.txt" matches
    // only as a bare name.
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Resources::LoadText(name), std::optional<std::string>(text));
    }
}

TEST_F(ResourcesTest, MissingAssetLogsAndAnswersNothing) {
    LogCapture log;
    EXPECT_EQ(Resources::LoadText("nothing"), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"nothing\" not found"));
    EXPECT_EQ(Resources::LoadText("loc"), std::nullopt);  // a folder is not a text asset
}

TEST_F(ResourcesTest, NamesLeavingTheAssetsFolderAreRefused) {
    const std::string absolute = (root.Path() / "secret").string();
    const std::string names[] = {"../secret", absolute, "loc/../../secret", "loc/..", "..", ".", "",
                                 "loc//en", "loc/", "/loc/en", "loc\\en", "C:secret", "loc/en\n", "./levels"};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(Resources::LoadText(name), std::nullopt);
        // A plain miss also answers nullopt, so the message is what proves the name was refused.
        EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
    }
}
