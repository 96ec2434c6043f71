/*
 * Answers opacity and input questions by walking from an object up through its parents and
 * combining the enabled groups met on the way. A null object meets no group, so it is opaque and
 * allowed.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/math/Mathf.h"

namespace Engine {
namespace {

// Calls `visit` for every enabled group on the object and its parents until it returns false.
template <typename Visit>
void ForEachGroup(const GameObject* object, Visit visit) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->enabled())
                if (!visit(*group)) return;
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Two nested groups of 0.5 give 0.25, and an alpha of 2 counts as 1.
        alpha *= Mathf::Clamp01(g.alpha);
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    bool allowed = true;
    // The assigned value is also the visitor's result, so the first false ends the walk and no
    // parent can turn it back.
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
    return allowed;
}

}  // namespace Engine
