#pragma once

#include "player/Interactable.h"

#include <string>

namespace Quillfen::Vorlane {

// The end of a section: while a run is playing, its creation holds the tunnel's generation until the
// vehicle passes it, so the next section's first blocks appear exactly then. Passing it may raise
// the speed factor and show a message.
class SectionBreak : public Interactable {
public:
    float increaseFactor = 1;
    std::string message_key;  // empty: no message

    void Awake() override;
    void Apply() override;

    ENGINE_FIELDS(SectionBreak, Interactable, increaseFactor, message_key);
};

}  // namespace Quillfen::Vorlane
