#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Toggle.h"

#include <memory>

namespace PellumiStudio::PellumiLibs::GDPR {

// The do-not-sell switch: a toggle whose state is the player's stored choice. Switched on, the knob
// sits at the mirror image of its authored (off) position through the anchor.
class CustomGdprSwitchToggle : public Engine::Component {
public:
    // Set in the scene.
    Engine::Ref<Engine::RectTransform> handle;
    Engine::Ref<Engine::Image> backgroundImage;
    std::shared_ptr<Engine::Sprite> onBackground;
    std::shared_ptr<Engine::Sprite> offBackground;

    void Awake() override;

    void OnSwitch(bool isOn);

private:
    void Draw(bool isOn);

    Engine::Ref<Engine::Toggle> _toggle;
    Engine::Vector2 _handlePosition;

    ENGINE_FIELDS(CustomGdprSwitchToggle, Engine::Component, handle, backgroundImage, onBackground,
                  offBackground);
};

}  // namespace PellumiStudio::PellumiLibs::GDPR
