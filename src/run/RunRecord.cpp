#include "run/RunRecord.h"

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/io/PlayerPrefs.h"

#include <cmath>

namespace Quillfen::Vorlane {

RunRecord& RunRecord::Current() { return Engine::World::Current().Get<RunRecord>(); }

void RunRecord::Attach(const Engine::Component& owner, RunFlow& flow) {
    owner_ = &owner;
    flow_ = &flow;
}

RunFlow& RunRecord::Flow() const {
    static RunFlow none;  // holds nothing: every reader of every world may share it
    return owner_ ? *flow_ : none;
}

// A NaN record could never be beaten (every comparison with it fails), so it would never be saved again.
bool RunRecord::IsDistance(float stored) { return std::isfinite(stored) && stored >= 0; }

float RunRecord::RecordDistance() {
    const float stored = Engine::PlayerPrefs::GetFloat(RECORD_DISTANCE_KEY, 0);
    return IsDistance(stored) ? stored : 0;
}

void RunRecord::RecordDistance(float value) { Engine::PlayerPrefs::SetFloat(RECORD_DISTANCE_KEY, value); }

}  // namespace Quillfen::Vorlane
