#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/CanvasGroup.h"
#include "tween/Callback.h"
#include "tween/Tween.h"
#include "ui/TransitionDirection.h"

#include <memory>
#include <vector>

namespace Quillfen::Vorlane {

// A full-screen menu: the whole screen fades while its "Panel" child swings about X like a flap.
// Transitions run in real time so that menus still animate while the game is paused.
class MenuScreen : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> defaultUIItem;  // selected whenever the screen is shown; may be empty
    std::vector<Engine::Ref<MenuScreen>> children;  // appear after this screen, disappear with it

    MenuScreen() = default;
    // A copy keeps its settings; its lookups are redone in Awake and it runs none of the original's tweens.

    Engine::CanvasGroup* CanvasGroup() const { return canvasGroup.get(); }

    // Cancels whatever transition is running on this screen: the latest call wins.
    virtual void Show(float fade, TransitionDirection direction, SimpleTween::Callback callback);
    // Deactivates the object at the end of the fade, then runs `callback`.
    virtual void Hide(float fade, TransitionDirection direction, SimpleTween::Callback callback);

    void Awake() override;

protected:
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Transform> panelXfm;  // absent: transitions only fade
    std::shared_ptr<SimpleTween::Tween> alphaTween;
    std::shared_ptr<SimpleTween::Tween> rotationTween;

private:
    void CancelTransition();
    float Alpha() const;
    void SetAlpha(float alpha);
    // Starts the fade and the panel's swing towards the given ends; the completion belongs to the fade.
    void StartTransition(float alphaTo, Engine::Vector3 panelFrom, Engine::Vector3 panelTo, float fade,
                         SimpleTween::Callback onFaded);
    void ShowChildren(TransitionDirection direction);
    void SelectDefaultItem() const;

    ENGINE_FIELDS(MenuScreen, Engine::Component, defaultUIItem, children);
};

}  // namespace Quillfen::Vorlane
