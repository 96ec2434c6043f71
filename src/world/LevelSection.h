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

    void Initialise();
    void InitBlock(LevelBlock* blockPrefab);
    void Reset();
    void StartSection();
    LevelBlock* GenerateBlock(float zPos);
    bool IsSectionCompleted() const { return sectionLength <= static_cast<float>(blockCount); }
    float EstimatedLength() const { return generatedLength + avgLength * (sectionLength - static_cast<float>(blockCount)); }

private:
    bool isInitialized_ = false;

    ENGINE_FIELDS(LevelSection, Engine::Component, sectionLength, randomiseRotation, firstBlock, lastBlock,
                  blocks, activeBlocks, blockPool, blockCount, avgLength, generatedLength, minSectionLength,
                  maxSectionLength);
};

}  // namespace Quillfen::Vorlane
