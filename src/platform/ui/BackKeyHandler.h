#pragma once

#include "platform/core/Component.h"

#include <functional>

namespace Engine {

// Answers the back key (Escape, a controller's B) itself while its object is active and enabled, so
// that the key does not also reach the game below: an overlay that must be dealt with first (an
// advert, a consent form) carries one. The one enabled last wins.
class BackKeyHandler : public Component {
public:
    std::function<void()> onBack;

    void OnEnable() override;
    void OnDisable() override;

    // Runs the back action of the handler enabled last; false when none is active (the key is the
    // game's).
    static bool Consume();

    ENGINE_FIELDS(BackKeyHandler, Component);
};

}  // namespace Engine
