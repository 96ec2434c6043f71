#pragma once

#include "platform/core/Component.h"

namespace Engine {

// Opacity and input switches for an object and everything below it. Groups multiply down the tree;
// a disabled group has no effect.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;    // false: no selectable below reacts
    bool blocksRaycasts = true;  // false: nothing below can be hit

    // Product of the alphas (each clamped to 0..1) of the groups on the object and its parents.
    static float EffectiveAlpha(const GameObject* object);
    static bool AllowsInteraction(const GameObject* object);
    static bool AllowsRaycasts(const GameObject* object);

    ENGINE_FIELDS(CanvasGroup, Component, alpha, interactable, blocksRaycasts);
};

}  // namespace Engine
