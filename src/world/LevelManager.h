#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

#include <vector>

class ProgressBar;

namespace Quillfen::Vorlane {

class LevelBlock;
class LevelSection;
class PlayerControl;

// Moves the world instead of the player: scrolls the generated blocks towards the vehicle, destroys
// the passed ones, generates new ones up to `tunnelLength` ahead, counts the run's distance and level
// progress, and publishes the tunnel's bend as shader globals. Its start runs before GameManager's.
class LevelManager : public Engine::Component {
public:
    static constexpr int ExecutionOrder = -100;
    static constexpr float IDLE_SPEED = 20;
    static constexpr const char* GAMES_PLAYED_KEY = "NumberOfGamesPlayed";
    static constexpr const char* FIRST_OUTSIDE_SECTION = "SectionOut1";

    float tunnelLength = 500;
    float bendFreq = 0.1f;
    float bendAmp = 10;
    Engine::Ref<::ProgressBar> progressBar;
    float progress = 0;
    float finishedSections = 0;
    std::vector<Engine::Ref<LevelSection>> sections;
    std::vector<Engine::Ref<LevelBlock>> activeBlocks;
    int currentSectionIdx = 0;
    float currentZ = 0;
    float sectionProgress = 0;
    float zOffset = 0;
    Engine::Vector3 cameraOffset;
    bool enableGeneration = true;
    Engine::Ref<PlayerControl> player;
    // The current world's scroller, or null.
    static LevelManager* instance();
    int insideSectionsCount = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static float CurrentProgress() { const LevelManager* lm = instance(); return lm ? lm->progress : 0.0f; }
    float TotalDistance() const { return zOffset; }
    float BendAmplitude() const { return bendAmp; }
    float TunnelLength() const { return tunnelLength; }
    Engine::Vector3 CameraOffset() const { return cameraOffset; }
    bool EnableGeneration() const { return enableGeneration; }
    void EnableGeneration(bool value);

    void Reset();
    void StartGame(bool endless);
    Engine::Vector3 CalcOffset(float zPos) const;
    // Whether the last frame generated blocks or prepared them ahead: the frames that copy blocks.
    bool BlockWorkLastFrame() const { return generated_ || prepared_; }
    bool GeneratedLastFrame() const { return generated_; }

private:
    LevelSection* SectionFor(int runningIndex) const;
    // Answers how many blocks it generated.
    int GenerateBlocks();
    // One step of preparing the sections ahead of their blocks, the nearest first; false when all are
    // ready.
    bool PrepareAhead() const;
    // Steps a frame in the menus takes while the sections of a run's first frame are not yet ready.
    static constexpr int kRunStartStepsPerFrame = 4;

    bool generated_ = false;
    bool prepared_ = false;
    void UpdateProgress();
    void PublishBend() const;
    void CheckPlanFitsScene() const;

    ENGINE_FIELDS(LevelManager, Engine::Component, tunnelLength, bendFreq, bendAmp, progressBar, progress,
                  finishedSections, sections, activeBlocks, currentSectionIdx, currentZ, sectionProgress,
                  zOffset, cameraOffset, enableGeneration, player, insideSectionsCount);
};

}  // namespace Quillfen::Vorlane
