#include "world/LevelManager.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/core/WorldSingleton.h"
#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/render/Shader.h"
#include "player/PlayerControl.h"
#include "run/RunRecord.h"
#include "world/Level.h"
#include "world/LevelBlock.h"
#include "world/LevelSection.h"
#include "world/ProgressBar.h"

#include <algorithm>
#include <cmath>

namespace Quillfen::Vorlane {
namespace {

int ZOffsetId() {
    static const int id = Engine::Shader::PropertyToID("_ZOffset");
    return id;
}
int BendId() {
    static const int id = Engine::Shader::PropertyToID("_Bend");
    return id;
}
int BendFreqId() {
    static const int id = Engine::Shader::PropertyToID("_BendFreq");
    return id;
}
int CameraOffsetId() {
    static const int id = Engine::Shader::PropertyToID("_CameraOffset");
    return id;
}

}  // namespace

LevelManager* LevelManager::instance() { return Engine::WorldSingleton<LevelManager>::Instance(); }

void LevelManager::Start() {
    if (!Engine::WorldSingleton<LevelManager>::Claim(this)) return;
    sections.clear();
    for (LevelSection* section : gameObject()->GetComponentsInChildren<LevelSection>()) sections.emplace_back(section);
    player = Engine::FindObjectOfType<PlayerControl>();
    activeBlocks.clear();
    for (size_t i = 0; i < 3 && i < sections.size(); ++i) sections[i]->Initialise();
    enableGeneration = true;
}

void LevelManager::EnableGeneration(bool value) {
    if (value) {
        sectionProgress = 0;
        finishedSections += 1;
    }
    enableGeneration = value;
}

Engine::Vector3 LevelManager::CalcOffset(float zPos) const {
    const float t = bendFreq * 0.01f * (zOffset + zPos);
    const float a = std::sin(t);
    const float b = std::sin(1.77f * t);
    const float c = std::sin(0.57f * t);
    const float d = std::sin(0.31f * t);
    const float x = bendAmp * (d + (c * (a * b) + 1 - a * c));
    const float y = bendAmp * (c * b - a * d);
    return {x, y, 0};
}

void LevelManager::Reset() {
    zOffset = 0;
    currentSectionIdx = 0;
    currentZ = 0;
    enableGeneration = true;
    finishedSections = 0;
    sectionProgress = 0;
    for (size_t i = 0; i < sections.size(); ++i) {
        if (!sections[i]) continue;
        sections[i]->Reset();
        if (sections[i]->gameObject()->name == FIRST_OUTSIDE_SECTION) insideSectionsCount = static_cast<int>(i) - 1;
    }
    for (const Engine::Ref<LevelBlock>& block : activeBlocks)
        if (block) Engine::Destroy(block->gameObject());
    activeBlocks.clear();
}

void LevelManager::StartGame(bool endless) {
    Reset();
    if (endless) {
        Level::LoadEndlessLevel(insideSectionsCount);
    } else {
        Level::LoadCurrentLevel(insideSectionsCount);
        CheckPlanFitsScene();
    }
    progress = 0;
    if (progressBar) progressBar->gameObject()->SetActive(!endless);
    currentSectionIdx = 1;
    if (LevelSection* section = SectionFor(currentSectionIdx)) section->StartSection();
    Engine::PlayerPrefs::SetInt(GAMES_PLAYED_KEY, Engine::PlayerPrefs::GetInt(GAMES_PLAYED_KEY, 0) + 1);
}

void LevelManager::CheckPlanFitsScene() const {
    const int planned = static_cast<int>(Level::sectionsIndexes().size());
    for (int j = 0; j < planned; ++j) {
        const int position = Level::MapSectionIndex(j + 2);
        if (position < 0 || position >= static_cast<int>(sections.size()))
            Engine::Log::Error("Level {} plans section {} (entry {}) which the scene does not have; the idle section "
                               "runs in its place",
                               Level::CurrentLevel(), Level::sectionsIndexes()[j], j + 1);
    }
}

// The section for a running index; a plan entry beyond the scene's sections gets the idle section, so
// a flawed plan still leads to the level's end.
LevelSection* LevelManager::SectionFor(int runningIndex) const {
    if (sections.empty()) return nullptr;
    const int position = Level::MapSectionIndex(runningIndex);
    const bool inScene = position >= 0 && position < static_cast<int>(sections.size());
    return sections[inScene ? position : 0].get();
}

void LevelManager::Update() {
    const GameState state = RunRecord::Current().State();
    float speed = player ? player->Speed() : 0.0f;
    if (state == GameState::InMenus) speed = IDLE_SPEED;
    if (state == GameState::Win && player) {
        const float m = player->SpeedMultiplier();
        const float dt = std::clamp(Engine::Time::deltaTime(), 0.0f, 1.0f);
        player->SpeedMultiplier(std::min(m + (1.0f / 3.0f - m) * dt, 2.0f));
        speed = player->Speed();
    }
    const float d = speed * Engine::Time::deltaTime();
    currentZ -= d;
    sectionProgress += d;

    bool passed = false;
    for (size_t i = 0; i < activeBlocks.size();) {
        LevelBlock* block = activeBlocks[i].get();
        if (!block) {
            activeBlocks.erase(activeBlocks.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Engine::Transform* t = block->transform();
        const Engine::Vector3 p = t->position() - t->forward() * d;
        t->SetPosition(p);
        if (p.z < -block->BlockLength()) {
            Engine::Destroy(block->gameObject());
            passed = true;
            activeBlocks.erase(activeBlocks.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }

    // A frame that neither generates nor destroys blocks, nor starts what the last one generated,
    // prepares what the next frames will generate: no frame copies a whole section, nor adds a copy to
    // the cost of generating, destroying or starting blocks.
    const bool generatedBefore = generated_;
    generated_ = GenerateBlocks() > 0;
    prepared_ = !generated_ && !passed && !generatedBefore && PrepareAhead();

    zOffset += d;
    cameraOffset = CalcOffset(0);
    PublishBend();
    if (state == GameState::Playing && Level::IsPlayingLevelMode()) UpdateProgress();
}

int LevelManager::GenerateBlocks() {
    int generated = 0;
    while (enableGeneration && currentZ < tunnelLength) {
        LevelSection* section = SectionFor(currentSectionIdx);
        if (!section) break;
        if (!section->isInitialized()) {
            section->Initialise();
            enableGeneration = true;
        }
        LevelBlock* block = section->GenerateBlock(currentZ);
        if (!block) break;  // a section without templates, reported when it was initialised
        ++generated;
        activeBlocks.emplace_back(block);
        currentZ += block->BlockLength();
        if (section->IsSectionCompleted()) {
            if (currentSectionIdx != 0) ++currentSectionIdx;
            if (currentSectionIdx == static_cast<int>(sections.size())) currentSectionIdx = 1;
            SectionFor(currentSectionIdx)->StartSection();
        }
    }
    return generated;
}

bool LevelManager::PrepareAhead() const {
    const auto prepare = [this](int position) {
        return position >= 0 && position < static_cast<int>(sections.size()) && sections[position] &&
               sections[position]->PrepareAhead();
    };
    const int count = static_cast<int>(sections.size());
    if (Level::MapSectionIndex(currentSectionIdx) != 0) {
        // The sections in the order GenerateBlocks will come to them, from the current one: a section
        // remakes the spares its last pass took while others run, not only once it is next again.
        for (int index = currentSectionIdx, n = 0; n < count; ++n, index = index + 1 == count ? 1 : index + 1)
            if (LevelSection* section = SectionFor(index); section && section->PrepareAhead()) return true;
        return false;
    }
    // In the menus, or on the idle section after a won level: a run's first frame fills the tunnel with
    // the start section and the next one (the one the next level run plans; endless runs take the
    // scene's third). In the menus a player may press start on their first frame and the run begins
    // after the cover's 0.8 s, so there these take several steps a frame until they are ready; after a
    // win, whose screens come first, and for the idle section and the rest, one step.
    const int planned = Level::FirstPlannedSection();
    const int steps = RunRecord::Current().State() == GameState::InMenus ? kRunStartStepsPerFrame : 1;
    bool stepped = false;
    for (int i = 0; i < steps && (prepare(1) || prepare(planned) || prepare(2)); ++i) stepped = true;
    if (stepped || prepare(0)) return true;
    for (int position = 3; position < count; ++position)
        if (prepare(position)) return true;
    return false;
}

void LevelManager::UpdateProgress() {
    const float planned = Level::SectionsCount();
    if (planned <= 0) return;
    const int k = static_cast<int>(finishedSections) + 2;
    float est = SectionFor(k)->EstimatedLength();
    if (k == 2 && sections.size() > 1) est += sections[1]->EstimatedLength();
    const float t = est > 0 ? std::clamp(sectionProgress / est, 0.0f, 1.0f) : 0.0f;
    // Past the last break the quotient would run beyond 1 through the after-plan section.
    const float p = std::min((finishedSections + t) / planned, 1.0f);
    if (p > progress) progress = p;
}

void LevelManager::PublishBend() const {
    Engine::Shader::SetGlobalFloat(ZOffsetId(), zOffset);
    Engine::Shader::SetGlobalFloat(BendId(), bendAmp);
    Engine::Shader::SetGlobalFloat(BendFreqId(), bendFreq);
    Engine::Shader::SetGlobalVector(CameraOffsetId(), {cameraOffset.x, cameraOffset.y, cameraOffset.z, 0});
}

void LevelManager::OnDestroy() {
    if (instance() != this) return;  // a duplicate leaves the live scroller's bend alone
    Engine::Shader::SetGlobalFloat(ZOffsetId(), 0);
    Engine::Shader::SetGlobalFloat(BendId(), 0);
    Engine::Shader::SetGlobalFloat(BendFreqId(), 1);
    Engine::Shader::SetGlobalVector(CameraOffsetId(), {0, 0, 0, 0});
}

}  // namespace Quillfen::Vorlane
