#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Quillfen::Vorlane {

// The wallet's coins on the text of its object, kept current while it is enabled: the coin shower
// lands on the icon beside it and the upgrades are paid from it, so the player sees both.
class CoinsCounter : public Engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();

    Engine::Subscription coinsListener_;

    ENGINE_FIELDS(CoinsCounter, Engine::Component);
};

}  // namespace Quillfen::Vorlane
