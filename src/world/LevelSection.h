#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace Engine {
class Transform;
}

namespace Quillfen::Vorlane {

class LevelBlock;

// A themed stretch of tunnel under the scroller: it prepares one copy of each of its block templates
// in a hidden pool and, pass by pass, generates a first block, random middle blocks and a last block.
// So that no frame pays for a whole section, the scroller lets it prepare ahead, one step per quiet
// frame: the templates into the pool one by one, then a spare copy of each pooled block, inactive,
// which the next generation of that block takes instead of copying the pool there and then.
class LevelSection : public Engine::Component {
public:
    float sectionLength = 10;
    bool randomiseRotation = true;
    Engine::Ref<LevelBlock> firstBlock;
    Engine::Ref<LevelBlock> lastBlock;
    std::vector<Engine::Ref<LevelBlock>> blocks;
    Engine::Ref<Engine::Transform> activeBlocks;
    Engine::Ref<Engine::Transform> blockPool;
    int blockCount = 0;
    float avgLength = 0;
    float generatedLength = 0;
    int minSectionLength = 0;
    int maxSectionLength = 0;

    void Awake() override;

    bool isInitialized() const { return isInitialized_; }
    void isInitialized(bool value) { isInitialized_ = value; }

    // Pools the templates not yet pooled ahead and measures the section.
    void Initialise();
    void InitBlock(LevelBlock* blockPrefab);
    // One step of preparation ahead of need; false when there was nothing left to prepare.
    bool PrepareAhead();
    void Reset();
    void StartSection();
    LevelBlock* GenerateBlock(float zPos);
    bool IsSectionCompleted() const { return sectionLength <= static_cast<float>(blockCount); }
    float EstimatedLength() const { return generatedLength + avgLength * (sectionLength - static_cast<float>(blockCount)); }

private:
    int TemplateCount() const;
    LevelBlock* TemplateAt(int index) const;
    void CreatePools();
    // Pools the next template; false when all are pooled.
    bool PoolNextTemplate();
    // A spare copy of the pooled block at `index`, made ahead; null when none is ready.
    Engine::GameObject* TakeSpare(int index);

    bool isInitialized_ = false;
    int pooled_ = 0;  // templates pooled so far, in pool order
    Engine::Ref<Engine::Transform> sparePool_;
    std::vector<Engine::Ref<LevelBlock>> spares_;  // per pooled block

    ENGINE_FIELDS(LevelSection, Engine::Component, sectionLength, randomiseRotation, firstBlock, lastBlock,
                  blocks, activeBlocks, blockPool, blockCount, avgLength, generatedLength, minSectionLength,
                  maxSectionLength);
};

}  // namespace Quillfen::Vorlane
