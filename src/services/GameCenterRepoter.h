#pragma once

#include "platform/core/Component.h"

// Reports scores to the platform's leaderboard; this platform has none, so nothing is sent.
class GameCenterRepoter : public Engine::Component {
public:
    static constexpr const char* ScoreLeadboardID = "vorlane.best_distance";

    static void ReportScore(int) {}
    void ReportScoreResult(bool) {}

    ENGINE_FIELDS(GameCenterRepoter, Engine::Component);
};
