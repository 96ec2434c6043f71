#include "platform/core/ObjectRegistry.h"

#include "support/AllocationProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Thing : Engine::Object {};

// A frame that frees more objects at once than the world ever freed before (a section's blocks
// leaving together) must not grow the free list while it does it.
TEST(ObjectRegistryTest, FreeingEveryObjectAtOnceAllocatesNothingAndTheSlotsAreReused) {
    constexpr size_t kObjects = size_t{1} << 16;
    Engine::ObjectRegistry& registry = Engine::ObjectRegistry::Acquire();
    {
        std::vector<std::unique_ptr<Thing>> things;
        for (size_t i = 0; i < kObjects; ++i) {
            things.push_back(std::make_unique<Thing>());
            registry.Claim(*things.back());
        }
        const Engine::Handle last = things.back()->handle();
        const uint64_t before = AllocationProbe::Count();
        for (auto& thing : things) thing.reset();  // each one gives its slot back
        EXPECT_EQ(AllocationProbe::Count() - before, 0u);
        EXPECT_EQ(Engine::ObjectRegistry::Lookup(last), nullptr);

        Thing again;
        registry.Claim(again);
        EXPECT_LE(again.handle().index, last.index) << "a freed slot is taken before a new one";
        EXPECT_NE(again.handle().generation, 0u);
    }
    Engine::ObjectRegistry::Return(registry);
}

}  // namespace
