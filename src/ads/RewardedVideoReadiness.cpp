/*
 * Counts down between queries to the ad wrapper and compares each answer with the last; the first
 * call skips the wait.
 */
#include "ads/RewardedVideoReadiness.h"

#include "ads/MaxManager.h"

bool RewardedVideoReadiness::Changed(float unscaledDelta) {
    wait_ -= unscaledDelta;
    if (known_ && wait_ > 0) return false;
    wait_ = kInterval;
    const bool now = MaxManager::instance() && MaxManager::instance()->IsRewardedReady();
    const bool changed = !known_ || now != ready_;
    known_ = true;
    ready_ = now;
    return changed;
}
