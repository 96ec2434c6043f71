#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <memory>
#include <vector>

namespace Engine {
class Sprite;
}

// The distance covered over all runs, in kilometres, divided into player levels by a growing series
// of milestones. A run that crosses milestones holds the displayed progress at the end of the old
// level for a few seconds, then pays gems per level gained and announces the new level. One persistent
// instance; a duplicate destroys its object. The distances and flags belong to the current world.
class ProgressManager : public Engine::Component {
public:
    static constexpr const char* TOTAL_DISTANCE_KEY = "TotalDistanceKM";

    int baseMilestoneDistance = 5;
    int milestonesDiffrence = 10;
    int milestonesUpperLimit = 75;
    int milestoneRewardGems = 5;
    float waitSecondsToRewardPlayer = 5;
    std::vector<std::shared_ptr<Engine::Sprite>> textures;  // one per level, used in turn
    int numberOfLevelsToBeRewarded = 0;

    ProgressManager();

    void Awake() override;

    // The current world's manager; null when there is none. Without one the default series applies.
    static ProgressManager* instance();
    // Fired when a level gain has been paid.
    static Engine::Event<>& OnLevelChanged();
    // True from a level gain until it is paid.
    static bool ReachedMilestone();
    // Raised once the milestone gems are stored; the game-over screen clears it.
    static bool ShouldContinueProgrees();
    static void ShouldContinueProgrees(bool value);

    // A distance on a milestone still belongs to the lower level.
    static int currentLevel();
    static float MilstoneForLevel(int level);
    static float TotalDistanceForLevel(int level);
    // Percent of its level that `distance` has covered, plus 0.01.
    static float CalcPercentage(float distance);
    static float currentProgressPercentage();
    static float oldProgressPercentage();
    // Reads the displayed distance; writing stores a new total and keeps the previous one as old.
    static float totalDistance();
    static void totalDistance(float value);
    // Null when no textures are set.
    static std::shared_ptr<Engine::Sprite> currentTexture();

    // Adds a crashed run's distance, in whole metres.
    static void GameOverWith(int score);
    void RewardPlayer();

    ENGINE_FIELDS(ProgressManager, Engine::Component, baseMilestoneDistance, milestonesDiffrence,
                  milestonesUpperLimit, milestoneRewardGems, waitSecondsToRewardPlayer, textures,
                  numberOfLevelsToBeRewarded);
};
