/*
 * Logs one line at each of three levels while a capture is alive, then reads them back by index,
 * by text and by level count.
 */
#include "platform/io/LogCapture.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Log, CaptureSeesEveryLevelWithExactText) {
    LogCapture capture;
    Log::Info("Tween type not supported {}", "Quaternion");
    Log::Warning("Attempting to show null Menu Screen");
    Log::Error("broken");
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_EQ(capture.Lines()[0].message, "Tween type not supported Quaternion");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Attempting to show null Menu Screen"));
    // That text was logged, but as a Warning: a match needs the level too.
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "Attempting"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}
