/*
 * Finds the top-most graphic under a point and delivers clicks to it. Raycast goes through the
 * root canvases from the last drawn to the first, and HitBelow searches each tree in reverse
 * drawing order. Click starts from that result and climbs through the parents until a component
 * takes the click or a disabled control stops it.
 */
#include "platform/ui/UiRaycaster.h"

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerClickHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Engine {
namespace {

bool BlocksHere(const GameObject* go) {
    // Looks at this object's own groups only; HitBelow asks again at each level on its way down.
    for (const auto& c : go->components())
        if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->enabled() && !group->blocksRaycasts)
            return false;
    return true;
}

bool IsHit(const GameObject* go, Vector2 point) {
    const auto* graphic = go->GetComponent<Graphic>();
    if (!graphic || !graphic->enabled() || !graphic->raycastTarget) return false;
    const auto* rt = go->GetComponent<RectTransform>();
    return rt && rt->GetCanvasRect().Contains(point);
}

// Children are drawn after (over) their parent and later siblings over earlier ones, so the search
// runs the other way.
GameObject* HitBelow(GameObject* go, Vector2 point) {
    // Returning here drops the whole subtree, not just this object.
    if (!go->activeInHierarchy() || !BlocksHere(go)) return nullptr;
    const auto& children = go->transform()->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* hit = HitBelow((*it)->gameObject(), point)) return hit;
    return IsHit(go, point) ? go : nullptr;
}

}  // namespace

GameObject* UiRaycaster::Raycast(Vector2 canvasPoint) {
    const auto& canvases = World::Current().Get<CanvasRegistry>().InDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        // A nested canvas is reached through its root's tree, so starting from it too would search
        // it out of order.
        if (!(*it)->isRootCanvas()) continue;
        GameObject* root = (*it)->gameObject();
        // Groups above the canvas's object still count.
        if (!CanvasGroup::AllowsRaycasts(root)) continue;
        if (GameObject* hit = HitBelow(root, canvasPoint)) return hit;
    }
    return nullptr;
}

bool UiRaycaster::Click(Vector2 canvasPoint, const TextPicker& picker) {
    GameObject* hit = Raycast(canvasPoint);
    for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject()->components()) {
            // Components that are not active and enabled are passed over, and the search goes on
            // upwards.
            if (auto* handler = dynamic_cast<PointerClickHandler*>(c.get()); handler && c->isActiveAndEnabled()) {
                PointerEventData event{.position = canvasPoint};
                // The text is looked up on the handler's object, which may be a parent of the hit
                // one. Without a text or a picker the index stays -1.
                if (const auto* text = t->gameObject()->GetComponent<Text>(); text && picker)
                    event.characterIndex = picker(*text, canvasPoint);
                handler->OnPointerClick(event);
                return true;
            }
            if (auto* selectable = dynamic_cast<Selectable*>(c.get()); selectable && selectable->isActiveAndEnabled()) {
                // Returning ends the climb, so a control further up is not pressed through this
                // one.
                if (!selectable->IsInteractable()) return false;
                // Selecting first means the selection is already set when Press notifies its
                // listeners.
                selectable->Select();
                selectable->Press();
                return true;
            }
        }
    return false;
}

}  // namespace Engine
