#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Every test process saves into a fresh folder of its own, so no test can touch the player's real
// saved data, and tests running in parallel processes never share a preferences file. Tests that need
// their own folder still set one. The game's scene and the game started by a test get a throwaway ad
// SDK key, as scripts/run.sh gives the game, unless one is set already.
class TestDataDirectory : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlane-tests-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "could not create a data directory for the tests";
            return;
        }
        path_ = pattern;
        ::setenv("VORLANE_DATA_DIR", path_.c_str(), 1);
        ::setenv("VORLANE_AD_SDK_KEY", ("test-process-key-" + std::string(69, 't')).c_str(), 0);
    }
    void TearDown() override {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }

private:
    std::filesystem::path path_;
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new TestDataDirectory);

}  // namespace
