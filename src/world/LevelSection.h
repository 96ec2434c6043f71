#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/StagedCopy.h"

#include <vector>

namespace Engine {
class Transform;
}

namespace Quillfen::Vorlane {

class LevelBlock;

// A themed stretch of tunnel under the scroller: it prepares one copy of each of its block templates
// in a hidden pool and, pass by pass, generates a first block, random middle blocks and a last block.
// So that no frame pays for a whole section, the scroller lets it prepare ahead, one step per quiet
// frame: a template's widened meshes a part at a time, the template into the pool, then spare copies
// of the pooled blocks, asleep and with their buffers made, which the next generations take instead of
// copying the pool there and then: one of the first and last block, `kMiddleSpares` of each middle
// one, since a section's first frames draw several middles at once. Each copy is staged over several
// steps of `kPartsPerStep` parts.
class LevelSection : public Engine::Component {
public:
    float sectionLength = 10;
    bool randomiseRotation = true;
    Engine::Ref<LevelBlock> firstBlock;
    Engine::Ref<LevelBlock> lastBlock;
    static constexpr int kMiddleSpares = 3;
    static constexpr int kPartsPerStep = 16;
    static constexpr size_t kMeshElementsPerStep = 4096;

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
    // Starts pooling the next template, `budget` parts of it at once; false when all are pooled.
    bool PoolNextTemplate(int budget);
    // Takes the copy under way `budget` parts further, and files it once it is finished.
    void ContinueCopy(int budget);
    // Puts a finished pool copy of the template at `index` in place, asleep, its meshes widened.
    void FilePooled(Engine::GameObject& copy, int index);
    // Widens a part of one mesh of the next template to pool that has no whole twin yet; false when none.
    bool WidenNextMesh() const;
    float WideningAmount() const;
    // Starts one spare copy of a pooled block that has fewer than it keeps; false when none has.
    bool MakeSpare();
    size_t SparesKept(size_t index) const;
    // A spare copy of the pooled block at `index`, made ahead; null when none is ready.
    Engine::GameObject* TakeSpare(int index);

    bool isInitialized_ = false;
    bool sparesReady_ = false;  // every pooled block has the spares it keeps
    int pooled_ = 0;  // templates pooled so far, in pool order
    Engine::Ref<Engine::Transform> sparePool_;
    std::vector<std::vector<Engine::Ref<LevelBlock>>> spares_;  // per pooled block
    Engine::StagedCopy copy_;
    int copying_ = 0;  // the pooled block the copy under way is a spare of; -1: a template being pooled

    ENGINE_FIELDS(LevelSection, Engine::Component, sectionLength, randomiseRotation, firstBlock, lastBlock,
                  blocks, activeBlocks, blockPool, blockCount, avgLength, generatedLength, minSectionLength,
                  maxSectionLength);
};

}  // namespace Quillfen::Vorlane
