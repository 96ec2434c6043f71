#pragma once

#include "ads/VideoReward.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"
#include "run/RunFlow.h"

namespace Engine {
class Component;
}

namespace Quillfen::Vorlane {

// What many parts of the game need of the run, kept per world: the game flow attaches itself when it
// wakes, and the track, the vehicle and the screens read the state, the scroller (distance) and the
// player through here instead of including the game manager.
class RunRecord : public Engine::WorldSystem {
public:
    static constexpr const char* RECORD_DISTANCE_KEY = "RecordDistance";

    // Whether the crashed run may still be revived; the revive screen clears it when its offer ends.
    bool canRevive = true;

    // The current world's record.
    static RunRecord& Current();

    // `flow` lives as long as `owner`; a later attach replaces an earlier one.
    void Attach(const Engine::Component& owner, RunFlow& flow);
    // The attached flow while its owner lives, else one that reads defaults and ignores requests.
    RunFlow& Flow() const;
    bool HasFlow() const { return static_cast<bool>(owner_); }

    GameState State() const { return Flow().RunState(); }
    bool IsPlaying() const { return State() == GameState::Playing; }
    AdvertMode Adverts() const { return Flow().RunAdverts(); }
    LevelManager* Scroller() const { return Flow().RunScroller(); }
    PlayerControl* Player() const { return Flow().RunPlayer(); }

    // The longest distance run, from the saved data; a stored value that is not a distance reads 0.
    static float RecordDistance();
    static void RecordDistance(float value);
    static bool IsDistance(float stored);

    // Fired once for every video the game flow requested, after its payment or its recovery, with the
    // video's kind and whether it paid.
    Engine::Event<VideoReward, bool> videoEnded;

private:
    Engine::Ref<const Engine::Component> owner_;
    RunFlow* flow_ = nullptr;
};

}  // namespace Quillfen::Vorlane
