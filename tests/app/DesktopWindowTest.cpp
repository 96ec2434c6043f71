#include "platform/io/TempDir.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// A screenshot the game saved, as RGB rows from the top.
class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        unsigned char* data = stbi_load(file.c_str(), &width_, &height_, nullptr, 3);
        pixels_.reset(data);
    }
    bool loaded() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    const unsigned char* At(int x, int y) const { return pixels_.get() + (static_cast<size_t>(y) * width_ + x) * 3; }

    // Pixels in [x0, x1) x [y0, y1) that pass `test`.
    template <typename Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
        return n;
    }
    double MeanBrightness(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += At(x, y)[0] + At(x, y)[1] + At(x, y)[2];
        return sum / (3.0 * (x1 - x0) * (y1 - y0));
    }
    int Differences(const Picture& other, int x0, int y0, int x1, int y1) const {
        return Count(x0, y0, x1, y1, [&](const unsigned char* p) {
            const unsigned char* q = other.At(static_cast<int>(p - pixels_.get()) / 3 % width_,
                                              static_cast<int>(p - pixels_.get()) / 3 / width_);
            return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
        });
    }

private:
    struct Free {
        void operator()(unsigned char* p) const { stbi_image_free(p); }
    };
    int width_ = 0, height_ = 0;
    std::unique_ptr<unsigned char, Free> pixels_;
};

bool White(const unsigned char* p) { return p[0] > 225 && p[1] > 225 && p[2] > 225; }
// The test scene's background and fog: (0.04, 0.05, 0.12).
bool Background(const unsigned char* p) { return std::abs(p[0] - 10) + std::abs(p[1] - 13) + std::abs(p[2] - 31) < 12; }

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const char* const kXvfb = "xvfb-run -a -s \"-screen 0 1280x720x24\" ";

// The real executable in a virtual X server (Mesa's software renderer), with the front end's test
// scene: the tube, texts and buttons must be on the screenshots, and a scripted click must reach the
// button.
class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps.sh installs it); the window is not tested";
        if (std::system((std::string(kXvfb) + "true >/dev/null 2>&1").c_str()) != 0)
            GTEST_SKIP() << "no virtual X server can be started here; the window is not tested";
    }

    // Runs the game with `arguments`; its log goes to log.txt.
    int Run(const std::string& arguments) {
        // Mesa's software GL driver leaks a few bytes in its shader compiler, and being loaded late its
        // frames cannot be told apart for a suppression; the sanitizers still check every access.
        const std::string command = std::string("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ") + kXvfb + VORLANE_EXECUTABLE + " --demo --data-dir '" +
                                    (dir.Path() / "data").string() + "' " + arguments + " > '" +
                                    (dir.Path() / "log.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        log = ReadAll(dir.Path() / "log.txt");
        return status;
    }
    std::filesystem::path File(const char* name) const { return dir.Path() / name; }

    EngineTests::TempDir dir;
    std::string log;
};

TEST_F(DesktopWindowTest, DrawsTheTubeAndTheUiAndAScriptedClickStopsTheTube) {
    dir.Write("script.txt", "1.2 click Canvas/Play   # stops the tube\n");
    const std::string shots = " --screenshot 0.5:" + File("a.png").string() + " --screenshot 1:" + File("b.png").string() +
                              " --screenshot 2:" + File("c.png").string() + " --screenshot 2.5:" + File("d.png").string();
    ASSERT_EQ(Run("--window 540x960 --seconds 2.6 --script " + File("script.txt").string() + shots), 0) << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;

    const Picture a(File("a.png")), b(File("b.png")), c(File("c.png")), d(File("d.png"));
    ASSERT_TRUE(a.loaded() && b.loaded() && c.loaded() && d.loaded()) << log;
    ASSERT_EQ(a.width(), 540);
    ASSERT_EQ(a.height(), 960);

    // The tube's walls fill the sides of the view; only its far end fades into the background.
    const int side = 60 * 400;
    EXPECT_LT(a.Count(0, 300, 60, 700, Background), side / 10);
    // The far walls near the middle fade into the fog, darker than the near walls at the sides.
    EXPECT_LT(a.MeanBrightness(230, 270, 280, 300), a.MeanBrightness(0, 300, 60, 700) * 0.6);
    // Both wall colours show: blue rings and pink rings.
    EXPECT_GT(a.Count(0, 0, 540, 960, [](const unsigned char* p) { return p[2] > p[0] + 40; }), 10000);
    EXPECT_GT(a.Count(0, 0, 540, 960, [](const unsigned char* p) { return p[0] > p[2] + 40; }), 10000);

    // The title (white, centred near the top) and the button's label are drawn; above the title is none.
    EXPECT_GT(a.Count(30, 45, 510, 115, White), 800);
    EXPECT_EQ(a.Count(30, 0, 510, 30, White), 0);
    const int stopLabel = a.Count(150, 715, 390, 785, White);
    EXPECT_GT(stopLabel, 300);

    // While the tube scrolls the walls move; after the click it stands and the label reads "Go".
    EXPECT_GT(a.Differences(b, 0, 300, 50, 700), 500);
    EXPECT_EQ(c.Differences(d, 0, 300, 50, 700), 0);
    const int goLabel = c.Count(150, 715, 390, 785, White);
    EXPECT_GT(goLabel, 150);
    EXPECT_LT(goLabel, stopLabel * 3 / 4);
}

TEST_F(DesktopWindowTest, FramesPrintsTheCostOfAFrame) {
    ASSERT_EQ(Run("--frames 30"), 0) << log;
    EXPECT_NE(log.find("frames: 30 rendered"), std::string::npos) << log;
    EXPECT_NE(log.find("ms per frame"), std::string::npos) << log;
}

TEST_F(DesktopWindowTest, AScriptThatCannotBeReadStopsTheGame) {
    EXPECT_NE(Run("--script " + File("missing.txt").string()), 0);
    EXPECT_NE(log.find("cannot be read"), std::string::npos) << log;
}

}  // namespace
