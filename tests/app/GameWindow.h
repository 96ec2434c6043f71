#pragma once

#include "platform/io/TempDir.h"
#include "support/LocalGeolocation.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace AppTests {

// A screenshot the game saved, as RGB rows from the top.
class Picture {
public:
    explicit Picture(const std::filesystem::path& file) { pixels_.reset(stbi_load(file.c_str(), &width_, &height_, nullptr, 3)); }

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
    // Pixels of the region that differ clearly from the other picture's.
    int Differences(const Picture& other, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char *p = At(x, y), *q = other.At(x, y);
                n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24 ? 1 : 0;
            }
        return n;
    }

private:
    struct Free {
        void operator()(unsigned char* p) const { stbi_image_free(p); }
    };
    int width_ = 0, height_ = 0;
    std::unique_ptr<unsigned char, Free> pixels_;
};

inline bool White(const unsigned char* p) { return p[0] > 225 && p[1] > 225 && p[2] > 225; }
// The menus' buttons are orange (0.95, 0.55, 0.12).
inline bool Orange(const unsigned char* p) { return p[0] > 200 && p[1] > 110 && p[1] < 170 && p[2] < 70; }

// A rectangle of a screenshot, in pixels from the top left: [x0, x1) x [y0, y1).
struct Region {
    int x0, y0, x1, y1;
    int Area() const { return (x1 - x0) * (y1 - y0); }
};
template <typename Test>
int Count(const Picture& p, const Region& r, Test test) {
    return p.Count(r.x0, r.y0, r.x1, r.y1, test);
}

// The game's executable run in a virtual X server (Mesa's software renderer) with a data directory of
// its own, and a geolocation service of its own that places the player outside the two US states
// unless the test says where. Tests using it skip, with the reason, where no X server can be started.
class GameWindowTest : public ::testing::Test {
protected:
    explicit GameWindowTest(const char* country = "DE", const char* region = "Hesse") : geolocation(country, region) {}

    static constexpr const char* kXvfb = "xvfb-run -a -s \"-screen 0 1280x720x24\" ";

    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps.sh installs it); the window is not tested";
        if (std::system((std::string(kXvfb) + "true >/dev/null 2>&1").c_str()) != 0)
            GTEST_SKIP() << "no virtual X server can be started here; the window is not tested";
    }

    // Runs the game with `arguments`; its log goes to log.txt and into `log`. Answers the exit status.
    int Run(const std::string& arguments) {
        // Mesa's software GL driver leaks a few bytes in its shader compiler, and being loaded late its
        // frames cannot be told apart for a suppression; the sanitizers still check every access.
        // Without a session bus, the window's bus library forks a launcher, and a child forked while
        // another thread holds the sanitizer's allocator lock spins on it for ever; an address that
        // fails at once keeps it from forking.
        const std::string command =
            std::string("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 VORLANE_LANGUAGE=en ") +
            "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus VORLANE_ASSETS_DIR='" +
            geolocation.assetsDirectory().string() + "' " + kXvfb + VORLANE_EXECUTABLE + " --data-dir '" +
            (dir.Path() / "data").string() + "' " + arguments + " > '" + (dir.Path() / "log.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(dir.Path() / "log.txt");
        std::stringstream text;
        text << in.rdbuf();
        log = text.str();
        return status;
    }

    std::filesystem::path File(const char* name) const { return dir.Path() / name; }
    std::string Screenshot(float seconds, const char* name) const {
        return " --screenshot " + std::to_string(seconds) + ":" + File(name).string();
    }

    EngineTests::TempDir dir;
    EngineTests::LocalGeolocation geolocation;
    std::string log;
};

}  // namespace AppTests
