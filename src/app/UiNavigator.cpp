/*
 * Moves the selection between controls and presses the selected one, judging what can be reached
 * anew on each call. Move and Submit both start from ReachableSelection, so a selection that has
 * since been hidden, covered or switched off counts as none. IsReachable is the shared test, and
 * it casts a ray at the control's centre as a click there would.
 */
#include "app/UiNavigator.h"

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRaycaster.h"

#include <cmath>
#include <vector>

namespace Desktop {
namespace {

using Engine::Selectable;
using Engine::Vector2;

constexpr float kVisibleAlpha = 0.01f;
constexpr float kOpaqueAlpha = 0.999f;

// Dereferences the RectTransform unchecked, so callers must pass controls that have one;
// IsReachable tests for it first.
Vector2 Centre(const Selectable& s) { return s.GetComponent<Engine::RectTransform>()->GetCanvasRect().center(); }

std::vector<Selectable*> ReachableControls() {
    std::vector<Selectable*> out;
    for (Engine::Canvas* canvas : Engine::World::Current().Get<Engine::CanvasRegistry>().InDrawOrder()) {
        // Nested canvases are skipped because the search through the root's children already
        // covers their controls, which would be listed twice.
        if (!canvas->isRootCanvas()) continue;
        for (Selectable* s : canvas->gameObject()->GetComponentsInChildren<Selectable>())
            if (UiNavigator::IsReachable(*s)) out.push_back(s);
    }
    return out;
}

Vector2 Unit(UiNavigator::Direction d) {
    switch (d) {
        case UiNavigator::Direction::Up: return {0, 1};
        case UiNavigator::Direction::Down: return {0, -1};
        case UiNavigator::Direction::Left: return {-1, 0};
        case UiNavigator::Direction::Right: return {1, 0};
    }
    return {};
}

}  // namespace

bool UiNavigator::IsReachable(const Selectable& s) {
    const Engine::GameObject* go = s.gameObject();
    if (!s.IsInteractable() || !go->GetComponent<Engine::RectTransform>() ||
        Engine::CanvasGroup::EffectiveAlpha(go) <= kVisibleAlpha || !Engine::CanvasGroup::AllowsRaycasts(go))
        return false;
    // Under a form or an advert that covers it, a control is as out of reach of the keys as of a click.
    const Engine::GameObject* hit = Engine::UiRaycaster::Raycast(Centre(s));
    // A hit on a child, such as a button's label, counts as the control itself. Anything else on
    // top, or no hit at all, makes it unreachable.
    return hit && (hit == go || hit->transform()->IsChildOf(go->transform()));
}

bool UiNavigator::IsSettled(const Selectable& s) {
    // The threshold sits just below 1 to leave room for rounding in the multiplied alphas. The
    // raycast runs only once that comparison has passed.
    return Engine::CanvasGroup::EffectiveAlpha(s.gameObject()) >= kOpaqueAlpha && IsReachable(s);
}

Selectable* UiNavigator::ReachableSelection() {
    Engine::GameObject* go = Engine::EventSystem::current().currentSelectedGameObject();
    if (!go) return nullptr;
    auto* s = go->GetComponent<Selectable>();
    return s && IsReachable(*s) ? s : nullptr;
}

Engine::GameObject* UiNavigator::Move(Direction direction) {
    const std::vector<Selectable*> controls = ReachableControls();
    Selectable* current = ReachableSelection();
    Selectable* best = nullptr;
    if (!current) {
        if (direction == Direction::Left || direction == Direction::Right) return nullptr;
        // Top-most first, then left-most: where a reader starts.
        for (Selectable* s : controls) {
            const Vector2 c = Centre(*s);
            if (!best || c.y > Centre(*best).y || (c.y == Centre(*best).y && c.x < Centre(*best).x)) best = s;
        }
    } else {
        const Vector2 from = Centre(*current), dir = Unit(direction);
        float bestScore = 0;
        for (Selectable* s : controls) {
            if (s == current) continue;
            const Vector2 delta = Centre(*s) - from;
            // The dot product is the distance ahead in the chosen direction. Controls behind,
            // level with or at most one unit ahead of the current one are passed over.
            const float along = delta.x * dir.x + delta.y * dir.y;
            if (along <= 1) continue;
            // Straight ahead beats closer but off to the side.
            const float score = along + 2 * std::fabs(delta.x * dir.y - delta.y * dir.x);
            // The lowest score wins, and on a tie the earlier control in drawing order stays.
            // Going right from (0, 0), a control at (100, 0) scores 100 and one at (60, 30) scores
            // 60 + 2 * 30 = 120, so the farther one straight ahead is chosen.
            if (!best || score < bestScore) {
                best = s;
                bestScore = score;
            }
        }
    }
    // With nothing in that direction, the existing selection is left as it was.
    if (!best) return nullptr;
    best->Select();
    return best->gameObject();
}

bool UiNavigator::Submit() {
    Selectable* s = ReachableSelection();
    if (!s) return false;
    s->Press();
    return true;
}

}  // namespace Desktop
