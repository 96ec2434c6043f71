// The game's scene as it is built, against its stored dump: an edit of the track's tables or of the
// screens' builders that changes anything the scene holds shows here, line by line. After a change that
// is meant, store the new dumps with:
//   VORLANE_UPDATE_FIXTURES=1 ./build/asan/tests --gtest_filter='*SceneDump*'

#include "scene/GameScene.h"

#include "platform/io/Application.h"
#include "support/SceneDump.h"

#include "SceneTestState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One run of the test. The name becomes the suffix of the test's name, and the fixture is a file
// name used both for the stored dump and for the one written when they differ.
struct DumpCase {
    const char* name;
    const char* fixture;
    bool phone;
    Engine::SystemLanguage language;
};

// The fixtures sit beside the assets folder: with assets at /game/assets the result is
// /game/tests/fixtures/scene/ and the name. The macro must not end in a slash, or parent_path
// would strip only that slash.
std::filesystem::path FixturePath(const char* name) {
    return std::filesystem::path(VORLANE_ASSETS_DIR).parent_path() / "tests" / "fixtures" / "scene" / name;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The first few lines where the two differ, with their line numbers.
std::string FirstDifferences(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> a = Lines(expected), b = Lines(actual);
    std::string out;
    int shown = 0;
    // Lines are compared by position and not realigned, so one inserted line can fill all four
    // reports by shifting what follows. The loop runs to the end of the longer text, where the
    // shorter one reads (end).
    for (size_t k = 0; shown < 4 && (k < a.size() || k < b.size()); ++k) {
        const std::string stored = k < a.size() ? a[k] : "(end)", built = k < b.size() ? b[k] : "(end)";
        if (stored == built) continue;
        out += "line " + std::to_string(k + 1) + "\n  stored: " + stored + "\n  built:  " + built + "\n";
        ++shown;
    }
    return out;
}

class SceneDumpTest : public SceneTests::SceneTest, public ::testing::WithParamInterface<DumpCase> {};

TEST_P(SceneDumpTest, TheBuiltSceneMatchesItsStoredDump) {
    Engine::Application::SetMobilePlatform(GetParam().phone);
    Engine::Application::SetSystemLanguage(GetParam().language);
    world.LoadScene(Quillfen::Vorlane::GameScene::Build);
    const std::string built = SceneDump::Of(world);
    // Checked before the update branch, so that a nearly empty dump cannot be stored as the new
    // fixture.
    ASSERT_GT(built.size(), 1000u) << "the dump holds next to nothing";

    const std::filesystem::path fixture = FixturePath(GetParam().fixture);
    // The variable's presence is what counts, so setting it to 0 stores too. The skip below leaves
    // the test before the comparison and reports that nothing was compared.
    if (std::getenv("VORLANE_UPDATE_FIXTURES")) {
        std::filesystem::create_directories(fixture.parent_path());
        std::ofstream(fixture, std::ios::binary) << built;
        GTEST_SKIP() << "stored " << fixture;
    }
    // Binary on reading and on writing, so the comparison is byte for byte, line endings included.
    std::ifstream in(fixture, std::ios::binary);
    ASSERT_TRUE(in) << "no stored dump at " << fixture;
    const std::string stored(std::istreambuf_iterator<char>(in), {});
    if (stored == built) return;
    const std::filesystem::path written = std::filesystem::current_path() / GetParam().fixture;
    std::ofstream(written, std::ios::binary) << built;
    ADD_FAILURE() << "the built scene differs from " << fixture << " (the new dump is in " << written << "):\n"
                  << FirstDifferences(stored, built);
}

// GoogleTest accepts no dash or dot in these suffixes, so a case's name is kept apart from its
// file's.
INSTANTIATE_TEST_SUITE_P(Scenes, SceneDumpTest,
                         ::testing::Values(DumpCase{"DesktopEnglish", "desktop-en.txt", false, Engine::SystemLanguage::English},
                                           DumpCase{"PhoneArabic", "phone-ar.txt", true, Engine::SystemLanguage::Arabic}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
