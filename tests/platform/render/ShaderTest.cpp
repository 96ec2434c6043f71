/*
 * Exercises global shader values, which are reached either by property name or by the integer id
 * issued for that name. Values belong to the current World, so each test declares one before
 * setting anything, while ids stay the same from world to world. Floats and vectors are stored
 * separately, and a value never set reads as zero.
 */
#include "platform/render/Shader.h"

#include "support/AllocationProbe.h"
#include "platform/core/World.h"
#include "platform/io/LogCapture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

TEST(ShaderTest, GlobalsByNameAndIdAreOneValue) {
    World world;
    EXPECT_EQ(Shader::GetGlobalFloat("_Bend"), 0.0f) << "never set";
    EXPECT_EQ(Shader::GetGlobalVector("_CameraOffset"), Vector4{});

    Shader::SetGlobalFloat("_Bend", 3);
    EXPECT_EQ(Shader::GetGlobalFloat(Shader::PropertyToID("_Bend")), 3.0f);
    Shader::SetGlobalFloat(Shader::PropertyToID("_Bend"), 4);
    EXPECT_EQ(Shader::GetGlobalFloat("_Bend"), 4.0f);

    Shader::SetGlobalVector("_CameraOffset", {1, 2, 3, 0});
    EXPECT_EQ(Shader::GetGlobalVector(Shader::PropertyToID("_CameraOffset")), (Vector4{1, 2, 3, 0}));
    // Reading a vector property as a float doesn't return its first component. It finds no float
    // under that id and gives zero.
    EXPECT_EQ(Shader::GetGlobalFloat("_CameraOffset"), 0.0f) << "floats and vectors are kept apart";
    EXPECT_EQ(Shader::PropertyToID("_Bend"), Shader::PropertyToID("_Bend"));
    EXPECT_NE(Shader::PropertyToID("_Bend"), Shader::PropertyToID("_BendFreq"));
}

TEST(ShaderTest, EachWorldHasItsOwnGlobalsButIdsHoldEverywhere) {
    const int zOffset = Shader::PropertyToID("_ZOffset");
    World first;
    Shader::SetGlobalFloat(zOffset, 12);
    {
        // The newer world becomes the current one until its scope ends, after which calls reach
        // the first world again. The 99 written here must vanish with it.
        World second;
        EXPECT_EQ(Shader::GetGlobalFloat(zOffset), 0.0f);
        Shader::SetGlobalFloat(zOffset, 99);
    }
    EXPECT_EQ(Shader::GetGlobalFloat(zOffset), 12.0f);
}

TEST(ShaderTest, AnIdThatWasNeverIssuedIsAnErrorAndChangesNothing) {
    World world;
    LogCapture log;
    Shader::SetGlobalFloat(-1, 5);
    Shader::SetGlobalVector(1 << 30, {1, 1, 1, 1});
    // One error is expected for each refused write. The count is taken before the reads below, so
    // it says nothing of what they log.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(Shader::GetGlobalFloat(-1), 0.0f);
    EXPECT_EQ(Shader::GetGlobalVector(1 << 30), Vector4{});
}

// What the tunnel scroller does every frame: four globals by name.
TEST(ShaderTest, SettingKnownGlobalsEveryFrameDoesNotAllocate) {
    World world;
    const auto frame = [](float z) {
        Shader::SetGlobalFloat("_ZOffset", z);
        Shader::SetGlobalFloat("_Bend", 3);
        Shader::SetGlobalFloat("_BendFreq", 1);
        Shader::SetGlobalVector("_CameraOffset", {z, 0, 0, 0});
    };
    // The first frame introduces the names and may allocate. Only the repeats that follow are held
    // to zero allocations.
    frame(0);
    const uint64_t before = AllocationProbe::Count();
    for (int i = 1; i <= 100; ++i) frame(static_cast<float>(i));
    EXPECT_EQ(AllocationProbe::Count(), before);
    EXPECT_EQ(Shader::GetGlobalFloat("_ZOffset"), 100.0f);
}

}  // namespace
