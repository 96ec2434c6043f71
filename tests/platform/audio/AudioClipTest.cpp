/*
 * Builds clips from interleaved samples and checks the figures derived from them, then passes in
 * malformed input, which must still give a usable clip and log a single error.
 */
#include "platform/audio/AudioClip.h"
#include "platform/io/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Engine;

TEST(AudioClipTest, DescribesItsSamples) {
    auto clip = AudioClip::Create("GameLoop", 8000, 2, std::vector<float>(8000 * 2 * 3, 0.1f));
    EXPECT_EQ(clip->name, "GameLoop");
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->channels(), 2);
    // Counts frames, not floats: 48000 values over 2 channels make 24000, which at 8000 a second
    // last 3 s.
    EXPECT_EQ(clip->samples(), 24000);
    EXPECT_FLOAT_EQ(clip->length(), 3);
}

TEST(AudioClipTest, BadInputGivesAPlayableClipAndAnError) {
    struct Case {
        const char* what;
        int frequency, channels;
        std::vector<float> samples;
        int frames;
        std::vector<float> data;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The last two columns are the expected result. Three stereo values hold one whole frame, so
    // 0.3 is dropped, while NaN and -inf become 0 and keep their places.
    const std::vector<Case> cases = {
        {"rate 0", 0, 1, {0.5f}, 0, {}},
        {"negative channels", 8000, -2, {0.5f}, 0, {}},
        {"partial frame", 8000, 2, {0.1f, 0.2f, 0.3f}, 1, {0.1f, 0.2f}},
        {"non-finite samples", 8000, 1, {nan, 0.5f, -inf}, 3, {0, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps its error count separate.
        LogCapture log;
        auto clip = AudioClip::Create("bad", c.frequency, c.channels, c.samples);
        ASSERT_NE(clip, nullptr) << c.what;
        EXPECT_EQ(clip->samples(), c.frames) << c.what;
        EXPECT_EQ(clip->data(), c.data) << c.what;
        EXPECT_GT(clip->frequency(), 0) << c.what;
        EXPECT_TRUE(std::isfinite(clip->length())) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.what;
    }
}
