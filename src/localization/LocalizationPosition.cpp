/*
 * Copies one of two stored placements onto the element's transform, chosen by the loaded
 * language's reading direction. Capturing runs the other way, from the transform into a stored
 * placement, and both need a RectTransform on the object.
 */
#include "localization/LocalizationPosition.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/ui/RectTransform.h"

namespace {

Engine::RectTransform* RectOf(const Engine::Component& component) {
    auto* rect = component.GetComponent<Engine::RectTransform>();
    if (!rect) Engine::Log::Error("LocalizationPosition on \"{}\" needs a RectTransform", component.gameObject()->name);
    return rect;
}

}  // namespace

void LocalizationPosition::OnEnable() {
    // The listener handles later changes; the direct call below places the element at once for the
    // language already loaded.
    listener_.Subscribe(*this, [this](Engine::LanguageManager& manager) { Apply(manager); });
    Apply(Engine::LanguageManager::Instance());
}

void LocalizationPosition::Apply(const Engine::LanguageManager& manager) {
    Engine::RectTransform* rect = RectOf(*this);
    if (!rect) return;
    const StoreTransform& placement = manager.IsRightToLeft() ? ArabicTransformation : EnglishTransformation;
    rect->SetAnchoredPosition({placement.position.x, placement.position.y});
    transform()->SetLocalRotation(placement.rotation);
    transform()->SetLocalScale(placement.localScale);
}

void LocalizationPosition::SetArabicTransformation() { Capture(ArabicTransformation); }
void LocalizationPosition::SetEnglishTransformation() { Capture(EnglishTransformation); }

// Without a RectTransform the stored placement keeps its old values. Otherwise all three parts are
// replaced together.
void LocalizationPosition::Capture(StoreTransform& into) const {
    const Engine::RectTransform* rect = RectOf(*this);
    if (!rect) return;
    const Engine::Vector2 anchored = rect->anchoredPosition();
    into = {{anchored.x, anchored.y, 0}, transform()->localRotation(), transform()->localScale()};
}
