#include "app/AnimatorClips.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"

#include <gtest/gtest.h>

using Desktop::AnimatorClips;

namespace {

TEST(AnimatorClipsTest, ASlabShuddersOnlyWhileItsAnimatorPlaysTheShudder) {
    Engine::World world;
    auto* animator = Engine::GameObject::Create("SlabPivot")->AddComponent<Engine::Animator>();
    animator->AddState("Shudder");
    animator->AddState("Rest");
    animator->SetEnabled(false);  // as the slab holds it between its jumps
    world.Step(1.0f / 60);
    EXPECT_FALSE(AnimatorClips::Offset(*animator));

    animator->SetEnabled(true);
    std::vector<Engine::Vector3> offsets;
    for (int i = 0; i < 30; ++i) {
        world.Step(1.0f / 60);
        const auto offset = AnimatorClips::Offset(*animator);
        ASSERT_TRUE(offset);
        EXPECT_LE(offset->magnitude(), AnimatorClips::kShudderAmplitude * 1.4143f);
        EXPECT_EQ(offset->z, 0);
        offsets.push_back(*offset);
    }
    EXPECT_NE(offsets.front(), offsets.back());  // it shakes

    // A pause holds it where it is.
    Engine::Time::SetTimeScale(0);
    world.Step(1.0f / 60);
    EXPECT_EQ(*AnimatorClips::Offset(*animator), offsets.back());
    Engine::Time::SetTimeScale(1);

    // A state without a clip draws the object where the game put it.
    animator->Play("Rest");
    EXPECT_FALSE(AnimatorClips::Offset(*animator));
}

}  // namespace
