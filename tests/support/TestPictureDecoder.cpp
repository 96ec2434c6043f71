#include "app/SdlImageDecoder.h"

#include <gtest/gtest.h>

namespace {

// The scene's icons are vector art drawn by the platform's picture decoder, which the game registers at
// start-up: every test process does the same. Tests that take it away put it back when they end.
class TestPictureDecoder : public ::testing::Environment {
public:
    void SetUp() override { Desktop::SdlImageDecoder::Install(); }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new TestPictureDecoder);

}  // namespace
