#include "progression/ProgressManager.h"

#include "platform/core/World.h"
#include "platform/core/WorldSingleton.h"
#include "platform/core/WorldSystem.h"
#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "progression/GemsManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

using Engine::Log;

namespace {

// Per world, so that neither the distances nor the listeners outlive the game that owns them.
struct ProgressState : Engine::WorldSystem {
    Engine::Event<> levelChanged;
    bool reachedMilestone = false;
    bool shouldContinueProgrees = false;
    float totalDistance = 0;
    float currentDistance = 0;
    float oldDistance = 0;
    bool reportedBadSeries = false;
};

ProgressState& State() { return Engine::World::Current().Get<ProgressState>(); }

struct Series {
    int base;
    int difference;
    int upperLimit;

    float Milestone(int level) const {
        const int64_t grown = int64_t{base} + int64_t{level} * difference;
        return static_cast<float>(std::min<int64_t>(grown, upperLimit));
    }
};

constexpr Series kDefaultSeries{5, 10, 75};  // the fields' defaults, for when no manager exists

// The manager's series, or the defaults when there is none or when its milestones would shrink or
// not be positive: every level walk relies on a series that never falls and stays above 0.
Series CurrentSeries() {
    const ProgressManager* manager = ProgressManager::instance();
    if (!manager) return kDefaultSeries;
    const Series series{manager->baseMilestoneDistance, manager->milestonesDiffrence, manager->milestonesUpperLimit};
    if (series.difference >= 0 && series.Milestone(1) > 0) return series;
    ProgressState& state = State();
    if (!state.reportedBadSeries) {
        state.reportedBadSeries = true;
        Log::Error("ProgressManager: milestones from {} growing by {} up to {} km are not a rising series; using {}, {} and {}",
                   series.base, series.difference, series.upperLimit, kDefaultSeries.base, kDefaultSeries.difference,
                   kDefaultSeries.upperLimit);
    }
    return kDefaultSeries;
}

struct LevelWalk {
    int level;
    float remainder;  // distance into that level
    float milestone;  // length of that level
};

// Levels are walked one by one while the milestones grow; once they stay the same, the levels still
// passed are counted in one step, so a very long total cannot stall the game.
LevelWalk Walk(float distance) {
    const Series series = CurrentSeries();
    LevelWalk walk{1, distance, series.Milestone(1)};
    while (walk.remainder > walk.milestone) {
        const float next = series.Milestone(walk.level + 1);
        if (next == walk.milestone) {
            const double passed = std::ceil(static_cast<double>(walk.remainder) / walk.milestone) - 1;
            const double levels = std::min(passed, static_cast<double>(INT_MAX - walk.level));
            walk.level += static_cast<int>(levels);
            walk.remainder = static_cast<float>(walk.remainder - levels * walk.milestone);
            return walk;
        }
        walk.remainder -= walk.milestone;
        walk.milestone = next;
        ++walk.level;
    }
    return walk;
}

}  // namespace

ProgressManager::ProgressManager() { Operation("RewardPlayer", &ProgressManager::RewardPlayer); }

void ProgressManager::Awake() {
    if (!Engine::WorldSingleton<ProgressManager>::Claim(this, {.survivesSceneLoads = true})) return;
    float stored = Engine::PlayerPrefs::GetFloat(TOTAL_DISTANCE_KEY, 0);
    if (!std::isfinite(stored) || stored < 0) {
        Log::Error("ProgressManager: the stored total distance {} km is not a distance; starting from 0", stored);
        stored = 0;
    }
    ProgressState& state = State();
    state.totalDistance = state.currentDistance = state.oldDistance = stored;
}

ProgressManager* ProgressManager::instance() { return Engine::WorldSingleton<ProgressManager>::Instance(); }

Engine::Event<>& ProgressManager::OnLevelChanged() { return State().levelChanged; }
bool ProgressManager::ReachedMilestone() { return State().reachedMilestone; }
bool ProgressManager::ShouldContinueProgrees() { return State().shouldContinueProgrees; }
void ProgressManager::ShouldContinueProgrees(bool value) { State().shouldContinueProgrees = value; }

int ProgressManager::currentLevel() { return Walk(State().currentDistance).level; }

float ProgressManager::MilstoneForLevel(int level) { return CurrentSeries().Milestone(level); }

float ProgressManager::TotalDistanceForLevel(int level) {
    const Series series = CurrentSeries();
    double sum = 0;
    for (int l = 1; l <= level; ++l) {
        const float milestone = series.Milestone(l);
        if (l < level && series.Milestone(l + 1) == milestone) {
            sum += static_cast<double>(level - l + 1) * milestone;  // every level from here on is as long
            break;
        }
        sum += milestone;
    }
    return static_cast<float>(sum);
}

float ProgressManager::CalcPercentage(float distance) {
    const LevelWalk walk = Walk(distance);
    return walk.remainder * 100 / walk.milestone + 0.01f;
}

float ProgressManager::currentProgressPercentage() { return CalcPercentage(State().currentDistance); }
float ProgressManager::oldProgressPercentage() { return CalcPercentage(State().oldDistance); }

float ProgressManager::totalDistance() { return State().currentDistance; }

void ProgressManager::totalDistance(float value) {
    ProgressState& state = State();
    state.oldDistance = state.totalDistance;
    state.totalDistance = value;
    Engine::PlayerPrefs::SetFloat(TOTAL_DISTANCE_KEY, value);
}

std::shared_ptr<Engine::Sprite> ProgressManager::currentTexture() {
    const ProgressManager* manager = instance();
    if (!manager || manager->textures.empty()) return nullptr;
    return manager->textures[static_cast<size_t>(currentLevel() - 1) % manager->textures.size()];
}

void ProgressManager::GameOverWith(int score) {
    ProgressManager* manager = instance();
    if (!manager) {
        // Without a manager the stored total was never read: writing one now would replace it.
        Log::Error("GameOverWith: there is no ProgressManager; the run's {} m are not counted", score);
        return;
    }
    if (score < 0) {
        Log::Error("GameOverWith: a run of {} m is not a distance; counted as 0", score);
        score = 0;
    }
    ProgressState& state = State();
    // A run that ends while the last level gain still waits would start from the held display and lose
    // the distance between it and the true total: pay the waiting gain first.
    if (state.reachedMilestone) {
        manager->CancelInvoke("RewardPlayer");
        manager->RewardPlayer();
    }

    totalDistance(state.currentDistance + static_cast<float>(score) / 1000);
    const int oldLevel = currentLevel();
    state.currentDistance = state.totalDistance;
    const int newLevel = currentLevel();
    if (newLevel == oldLevel) return;

    manager->numberOfLevelsToBeRewarded = newLevel - oldLevel;
    state.currentDistance = TotalDistanceForLevel(newLevel - 1) - 0.0001f * MilstoneForLevel(oldLevel);
    state.reachedMilestone = true;
    manager->Invoke("RewardPlayer", manager->waitSecondsToRewardPlayer);
}

void ProgressManager::RewardPlayer() {
    ProgressState& state = State();
    state.oldDistance = 0;
    state.reachedMilestone = false;
    state.currentDistance = state.totalDistance;
    const int64_t gems = int64_t{numberOfLevelsToBeRewarded} * milestoneRewardGems;
    GemsManager::GiveGems(static_cast<int>(std::clamp<int64_t>(gems, 0, INT_MAX)), [] { ShouldContinueProgrees(true); });
    OnLevelChanged().Invoke();
}
