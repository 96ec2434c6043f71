/*
 * Builds the objects of ad screens and takes them down again. CreateRoot finds the scene's topmost
 * root canvas, or makes a canvas, and places a rectangle under it through CreateRect. Callers can
 * add rectangles and labels below that root, and later pass it, with any canvas made for it, to
 * Remove.
 */
#include "platform/sdk/AdUi.h"

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRegistry.h"

namespace Engine {
namespace {

constexpr int kOwnCanvasOrder = 1000;  // above any canvas a scene is likely to use

Transform* SceneCanvas() {
    const auto& canvases = World::Current().Get<CanvasRegistry>().InDrawOrder();
    // Goes backwards through the draw order, so the first root canvas met is the one drawn last;
    // nested canvases are passed over.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if ((*it)->isRootCanvas()) return (*it)->transform();
    return nullptr;
}

}  // namespace

RectTransform* AdUi::CreateRoot(const std::string& name, const Placement& placement, Ref<GameObject>& ownCanvas) {
    Transform* parent = SceneCanvas();
    if (!parent) {
        GameObject* canvasObject = GameObject::Create("AdCanvas");
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>()->sortingOrder = kOwnCanvasOrder;
        // Written only in this branch: when the scene has a canvas, the caller's reference stays
        // as it was.
        ownCanvas = canvasObject;
        parent = canvasObject->transform();
    }
    return CreateRect(parent, name, placement);
}

RectTransform* AdUi::CreateRect(Transform* parent, const std::string& name, const Placement& placement) {
    GameObject* object = GameObject::Create(name, parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchorMin(placement.anchorMin);
    rect->SetAnchorMax(placement.anchorMax);
    rect->SetPivot(placement.pivot);
    rect->SetSizeDelta(placement.sizeDelta);
    rect->SetAnchoredPosition(placement.anchoredPosition);
    return rect;
}

Text* AdUi::AddLabel(RectTransform* rect, const std::string& text, int fontSize, FontStyle style, Color color) {
    auto* label = rect->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->fontStyle = style;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = color;
    // Keeps the text from taking clicks meant for the object it labels.
    label->raycastTarget = false;
    return label;
}

void AdUi::Remove(const Ref<GameObject>& object) {
    GameObject* go = object.get();
    if (!go) return;
    // Deactivating comes first because destruction waits for the end of the frame; without it the
    // ad would stay active until then.
    go->SetActive(false);
    go->world()->Destroy(go);
}

}  // namespace Engine
