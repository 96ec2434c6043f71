/*
 * Keeps a per-world readiness flag that only the test setter raises, and answers an upgrade-video
 * request with a log line alone.
 */
#include "progression/RewardedVideoSeam.h"

#include "platform/core/World.h"
#include "platform/core/WorldSystem.h"
#include "platform/io/Log.h"

namespace {

struct SeamState : Engine::WorldSystem {
    bool rewardedReady = false;
};

}  // namespace

bool RewardedVideoSeam::IsRewardedVideoReady() {
    Engine::World* world = Engine::World::CurrentOrNull();
    // Without a world the answer is false, so asking needs no running game; the setter below goes
    // through Current instead.
    return world && world->Get<SeamState>().rewardedReady;
}

void RewardedVideoSeam::RequestUpgradeVideo(UpgradeType type) {
    Engine::Log::Info("Rewarded video requested for the {} upgrade; no video player yet",
                      type == UpgradeType::Coins ? "coins" : "steering");
}

void RewardedVideoSeam::SetRewardedVideoReadyForTests(bool ready) {
    Engine::World::Current().Get<SeamState>().rewardedReady = ready;
}
