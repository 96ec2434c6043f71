/*
 * Checks how canvas groups combine on the way from an object up to the top of its tree: alphas
 * multiply, and one group that forbids interaction or raycasts is enough to forbid it for what
 * lies below. The static queries are asked again right after a field changes, with no world step
 * between.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/World.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

TEST(CanvasGroupTest, AlphaMultipliesDownTheTree) {
    World world;
    GameObject* screen = GameObject::Create("RestartMenu");
    GameObject* panel = GameObject::Create("Panel", screen->transform());
    GameObject* label = GameObject::Create("Label", panel->transform());
    auto* screenGroup = screen->AddComponent<CanvasGroup>();
    auto* panelGroup = panel->AddComponent<CanvasGroup>();
    screenGroup->alpha = 0.5f;
    panelGroup->alpha = 0.4f;

    // The label has no group of its own, so it gets 0.5 * 0.4 = 0.2 from the two above it.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(label), 0.2f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(screen), 0.5f);

    panelGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(label), 0.5f) << "a disabled group counts for nothing";
    screenGroup->alpha = 1.5f;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(label), 1.0f) << "each alpha is clamped";
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(GameObject::Create("Loose")), 1.0f);
}

TEST(CanvasGroupTest, AnyGroupAboveCanForbidInteractionOrRaycasts) {
    World world;
    GameObject* screen = GameObject::Create("Screen");
    GameObject* button = GameObject::Create("Button", screen->transform());
    auto* group = screen->AddComponent<CanvasGroup>();
    // A group left at its defaults allows both, and below it cannot override a parent that forbids
    // them.
    button->AddComponent<CanvasGroup>();
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(button));
    EXPECT_TRUE(CanvasGroup::AllowsRaycasts(button));

    group->interactable = false;
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(button));
    EXPECT_TRUE(CanvasGroup::AllowsRaycasts(button));
    group->blocksRaycasts = false;
    EXPECT_FALSE(CanvasGroup::AllowsRaycasts(button));
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(GameObject::Create("Elsewhere")));
}

}  // namespace
