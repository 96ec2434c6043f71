/*
 * Tests the table that links layer numbers 0 to 31 with names and turns names into bit masks. The
 * table is shared by the whole process, so the fixture resets it before and after each test;
 * otherwise a layer defined in one would be found in another. Failed lookups are reported through
 * the returned value, bad definitions through the log.
 */
#include "platform/physics/LayerMask.h"

#include "platform/io/LogCapture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class LayerMaskTest : public ::testing::Test {
protected:
    void SetUp() override { LayerMask::ResetForTests(); }
    void TearDown() override { LayerMask::ResetForTests(); }
};

}  // namespace

TEST_F(LayerMaskTest, KnowsTheBuiltInLayers) {
    const std::pair<const char*, int> builtIns[] = {
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
    for (const auto& [name, layer] : builtIns) {
        EXPECT_EQ(LayerMask::NameToLayer(name), layer) << name;
        EXPECT_EQ(LayerMask::LayerToName(layer), name);
    }
    EXPECT_EQ(LayerMask::NameToLayer("Interactable"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    // Layer 3 is in range but has no name, while -1 and 32 lie just outside the range; all three
    // get the same answer.
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
}

TEST_F(LayerMaskTest, DefaultRaycastLayersLeaveOutOnlyIgnoreRaycast) {
    // The first check shows that this bit is clear, the second that it is the only one.
    EXPECT_EQ(LayerMask::DefaultRaycastLayers & LayerMask::GetMask({"Ignore Raycast"}), 0);
    EXPECT_EQ(LayerMask::DefaultRaycastLayers | LayerMask::GetMask({"Ignore Raycast"}), LayerMask::AllLayers);
}

TEST_F(LayerMaskTest, GameLayersAreNamedAndMasked) {
    LayerMask::Define(8, "Interactable");
    LayerMask::Define(31, "Last");
    EXPECT_EQ(LayerMask::NameToLayer("Interactable"), 8);
    EXPECT_EQ(LayerMask::LayerToName(8), "Interactable");
    EXPECT_EQ(LayerMask::GetMask({"Interactable"}), 1 << 8);
    // Layer 31 is the sign bit of an int, so the expected mask is built unsigned and then cast.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Interactable", "Last"}), static_cast<int>(1u | 1u << 8 | 1u << 31));

    LayerMask::ResetForTests();
    EXPECT_EQ(LayerMask::NameToLayer("Interactable"), -1);
}

TEST_F(LayerMaskTest, UnknownNamesAddNothingToAMask) {
    LogCapture log;
    EXPECT_EQ(LayerMask::GetMask({"Water", "Nope"}), 1 << 4);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nope"));
}

TEST_F(LayerMaskTest, RejectsBadDefinitions) {
    LayerMask::Define(8, "Interactable");
    // Starts after the valid definition, so the count covers the four refused ones only.
    LogCapture log;
    LayerMask::Define(2, "Mine");           // built-in
    LayerMask::Define(32, "Beyond");        // out of range
    LayerMask::Define(-1, "Before");        // out of range
    LayerMask::Define(9, "Interactable");   // name taken
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
    // A refused definition changes nothing: 9 stays unnamed and the name stays with 8.
    EXPECT_EQ(LayerMask::LayerToName(9), "");
    EXPECT_EQ(LayerMask::NameToLayer("Interactable"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Mine"), -1);

    LayerMask::Define(8, "Pickup");  // a game layer may be renamed
    EXPECT_EQ(LayerMask::NameToLayer("Pickup"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Interactable"), -1);
}
