#pragma once

#include "progression/UpgradeType.h"

// Temporary seam: stands in for the ad wrapper's rewarded-video readiness and for the game flow's
// upgrade-video request until the ads issue brings both; that issue replaces this class. Until then no
// video is ever ready, so no upgrade is offered for a video.
class RewardedVideoSeam {
public:
    static bool IsRewardedVideoReady();
    // Logs the request; nothing plays it yet.
    static void RequestUpgradeVideo(UpgradeType type);

    // Lets tests exercise the video offers; per world, false in every new world.
    static void SetRewardedVideoReadyForTests(bool ready);
};
