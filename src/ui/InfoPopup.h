#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "tween/Tween.h"

#include <memory>
#include <string>

namespace Quillfen::Vorlane {

// A one-line banner that swings into view, holds and swings away, on game time. A new message cuts
// off the running cycle instead of queueing behind it.
class InfoPopup : public Engine::Component {
public:
    InfoPopup() = default;
    // A copy redoes its lookups in Start and runs none of the original's tweens.

    void ShowMessage(const std::string& message, float duration, float fadeTime);
    void ShowInfoPopup(float duration, float fadeTime);

    bool isShowing() const { return isShowing_; }

    void Start() override;

private:
    float Alpha() const;
    float RotationX() const;  // in -180..180, so a banner turned away reads -90
    void SetRotationX(float x);
    std::shared_ptr<SimpleTween::Tween> AddAlphaTween(float to, float fadeTime);
    std::shared_ptr<SimpleTween::Tween> AddRotationTween(float from, float to, float fadeTime);

    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Text> text;
    std::shared_ptr<SimpleTween::Tween> alphaTween;
    std::shared_ptr<SimpleTween::Tween> rotationTween;
    bool isShowing_ = false;

    ENGINE_FIELDS(InfoPopup, Engine::Component);
};

}  // namespace Quillfen::Vorlane
