/*
 * Builds small UI trees for tests: a root canvas, then rectangles attached to the transform of a
 * given parent component, then images on such rectangles. MakeImage goes through MakeRect, so both
 * place their object by the same Layout rules. A parent has to exist first, which is why a test
 * usually starts with MakeCanvas.
 */
#pragma once

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace UiTestScene {

struct Layout {
    // With both anchors and the pivot at 0.5, a default child is a 100 by 100 box centred on its
    // parent.
    Engine::Vector2 anchorMin{0.5f, 0.5f};
    Engine::Vector2 anchorMax{0.5f, 0.5f};
    Engine::Vector2 pivot{0.5f, 0.5f};
    Engine::Vector2 anchoredPosition;
    Engine::Vector2 sizeDelta{100, 100};
};

inline Engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    Engine::GameObject* go = Engine::GameObject::Create(name);
    go->AddComponent<Engine::RectTransform>();
    auto* canvas = go->AddComponent<Engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

inline Engine::RectTransform* MakeRect(Engine::Component* parent, const std::string& name, const Layout& layout = {}) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent->transform());
    auto* rt = go->AddComponent<Engine::RectTransform>();
    rt->SetAnchorMin(layout.anchorMin);
    rt->SetAnchorMax(layout.anchorMax);
    rt->SetPivot(layout.pivot);
    rt->SetSizeDelta(layout.sizeDelta);
    rt->SetAnchoredPosition(layout.anchoredPosition);
    return rt;
}

// A rectangle with an image, the usual raycast target.
inline Engine::Image* MakeImage(Engine::Component* parent, const std::string& name, const Layout& layout = {}) {
    return MakeRect(parent, name, layout)->gameObject()->AddComponent<Engine::Image>();
}

}  // namespace UiTestScene
