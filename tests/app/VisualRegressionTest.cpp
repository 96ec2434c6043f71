// The visual check: a handful of the game's frames, played from a fixed seed at a fixed step in a
// small window under Mesa's software renderer, compared with the reference pictures in
// tests/reference. A frame fails when more than kMaxChangedShare of its pixels differ by more than
// kPixelThreshold in some channel; the failure names the frame as drawn and a picture of the
// differences, both written under the build directory (visual-check/).
//
// After a deliberate change of the art, take the references again with
//     scripts/update-references.sh
// (it builds the suite and runs this test with VORLANE_UPDATE_REFERENCES=1, which writes the frames
// into tests/reference instead of comparing them) and look at the new pictures before committing them.
#include "GameWindow.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using AppTests::Picture;

// Rounding in the software renderer and in font hinting moves single pixels at edges by a few levels;
// a change of the art (a colour, an icon, a shape, a text) moves thousands of pixels by far more.
constexpr int kPixelThreshold = 48;
constexpr double kMaxChangedShare = 0.002;
// Small, so that the frames are cheap to draw and to keep; the UI still draws every text readably.
constexpr const char* kWindow = "360x640";

// Saved data with the free gift due since long ago, so that its timer reads zero whatever the wall clock.
constexpr const char* kGiftDue = R"({"NextGiftTimestamp": {"int": 1}})";

// Beside the sources' assets, and beside the game the build made.
const std::filesystem::path kReferences = std::filesystem::path(VORLANE_ASSETS_DIR).parent_path() / "tests" / "reference";
const std::filesystem::path kOutput = std::filesystem::path(VORLANE_EXECUTABLE).parent_path() / "visual-check";

bool Updating() {
    const char* update = std::getenv("VORLANE_UPDATE_REFERENCES");
    return update && std::string(update) == "1";
}

// The difference picture: the reference dimmed to grey, with the pixels that differ in magenta.
std::vector<unsigned char> DifferencePicture(const Picture& reference, const Picture& actual, int& changed) {
    std::vector<unsigned char> out(static_cast<size_t>(actual.width()) * actual.height() * 3);
    changed = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const unsigned char *r = reference.At(x, y), *a = actual.At(x, y);
            int most = 0;
            for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(r[c] - a[c]));
            unsigned char* o = &out[(static_cast<size_t>(y) * actual.width() + x) * 3];
            if (most > kPixelThreshold) {
                ++changed;
                o[0] = 255, o[1] = 0, o[2] = 255;
            } else {
                const auto grey = static_cast<unsigned char>((r[0] + r[1] + r[2]) / 9);
                o[0] = o[1] = o[2] = grey;
            }
        }
    return out;
}

class VisualRegressionTest : public AppTests::GameWindowTest {
protected:
    struct Frame {
        const char* name;
        float seconds;
    };

    // Plays the game with `arguments` and `script`, taking `frames`, and checks each against its reference.
    void Check(const std::string& arguments, const std::string& script, const std::vector<Frame>& frames) {
        dir.Write("script.txt", script);
        std::string shots;
        float last = 0;
        for (const Frame& f : frames) {
            shots += Screenshot(f.seconds, (std::string(f.name) + ".png").c_str());
            last = std::max(last, f.seconds);
        }
        // Frames are drawn at a fixed step; --fps 30 halves their number at the same game time.
        ASSERT_EQ(Run(fmt::format("--consent not-required --seed 7 --fps 30 --window {} --seconds {} --script '{}'{} {}",
                                  kWindow, last + 0.1f, File("script.txt").string(), shots, arguments)),
                  0)
            << log;
        for (const Frame& f : frames) {
            SCOPED_TRACE(f.name);
            const std::filesystem::path drawn = File((std::string(f.name) + ".png").c_str());
            const std::filesystem::path reference = kReferences / (std::string(f.name) + ".png");
            if (Updating()) {
                std::filesystem::create_directories(kReferences);
                std::filesystem::copy_file(drawn, reference, std::filesystem::copy_options::overwrite_existing);
                continue;
            }
            Compare(drawn, reference, f.name);
        }
    }

    void Compare(const std::filesystem::path& drawn, const std::filesystem::path& reference, const std::string& name) {
        const Picture actual(drawn), expected(reference);
        ASSERT_TRUE(actual.loaded()) << log;
        ASSERT_TRUE(expected.loaded()) << "no reference " << reference << ": take it with scripts/update-references.sh";
        std::filesystem::create_directories(kOutput);
        const std::filesystem::path kept = kOutput / (name + "-actual.png"), diff = kOutput / (name + "-diff.png");
        std::filesystem::copy_file(drawn, kept, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(diff);  // a failure's of an earlier run
        ASSERT_TRUE(actual.width() == expected.width() && actual.height() == expected.height())
            << "drawn " << actual.width() << "x" << actual.height() << ", reference " << expected.width() << "x"
            << expected.height() << ": " << kept;
        int changed = 0;
        const std::vector<unsigned char> picture = DifferencePicture(expected, actual, changed);
        const double share = static_cast<double>(changed) / (static_cast<double>(actual.width()) * actual.height());
        if (share <= kMaxChangedShare) return;
        stbi_write_png(diff.c_str(), actual.width(), actual.height(), 3, picture.data(), actual.width() * 3);
        ADD_FAILURE() << fmt::format("{:.2f}% of the pixels differ from {} (at most {:.2f}% may): the frame drawn is {}, "
                                     "the differences (magenta) {}; if the change is meant, "
                                     "scripts/update-references.sh takes the references again",
                                     100 * share, reference.string(), 100 * kMaxChangedShare, kept.string(), diff.string());
    }
};

// The autopilot plays the first level: the main menu over the idle tunnel, the run inside the tube and
// outside it, and the win screen with its coins counted and the doubler's cursor under way.
TEST_F(VisualRegressionTest, MenuRunAndWin) {
    dir.Write("data/prefs.json", kGiftDue);
    Check("--autopilot 1", "2.5 click Canvas/MainMenu/Panel/LevelMode/PlayButton\n",
          {{"menu", 2}, {"run-inside", 6}, {"run-outside", 38}, {"win", 56}});
}

// Nobody steers: the first obstacle ends the run; from the game-over screen home, and on to the
// consent screen of a player in one of the two US states that have their own.
TEST_F(VisualRegressionTest, GameOverAndConsent) {
    dir.Write("data/prefs.json", R"({"NextGiftTimestamp": {"int": 1}, "com.pellumi.isCustomGdprRegion": {"int": 1}})");
    Check("",
          "1.5 click Canvas/MainMenu/Panel/LevelMode/PlayButton\n"
          "14 click Canvas/RestartMenu/Panel/HomeButton\n"
          "17 click Canvas/MainMenu/Panel/PrivacyButton\n"
          "19 click Canvas/PrivacyMenu/Panel/PrivacySettingsButton\n",
          {{"game-over", 13}, {"consent", 20}});
}

}  // namespace
