#include "world/LevelSection.h"

#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/random/Random.h"
#include "platform/render/MeshFilter.h"
#include "world/Level.h"
#include "world/LevelBlock.h"
#include "world/LevelManager.h"

#include <algorithm>
#include <cmath>

namespace Quillfen::Vorlane {

void LevelSection::Awake() {
    maxSectionLength = static_cast<int>(sectionLength);
    minSectionLength = maxSectionLength / 3;
}

void LevelSection::Initialise() {
    isInitialized(true);
    if (std::none_of(blocks.begin(), blocks.end(), [](const Engine::Ref<LevelBlock>& b) { return bool(b); })) {
        Engine::Log::Error("No LevelBlock objects found in section " + gameObject()->name);
        return;
    }
    activeBlocks = Engine::GameObject::Create("ActiveBlocks", transform())->transform();
    Engine::GameObject* pool = Engine::GameObject::Create("BlockPool");
    pool->SetActive(false);
    pool->transform()->SetParent(transform());
    blockPool = pool->transform();
    if (firstBlock) InitBlock(firstBlock.get());
    if (lastBlock) InitBlock(lastBlock.get());
    for (const Engine::Ref<LevelBlock>& block : blocks)
        if (block) InitBlock(block.get());
}

void LevelSection::InitBlock(LevelBlock* blockPrefab) {
    Engine::GameObject* copy = Engine::Instantiate(blockPrefab->gameObject());
    copy->SetActive(true);
    LevelBlock* block = copy->GetComponent<LevelBlock>();
    block->CalcBounds();
    avgLength += block->length / sectionLength;
    const Vorlane::LevelManager* scroller = GameManager::LevelManager();
    const float bend = scroller ? scroller->BendAmplitude() : 0.0f;
    for (Engine::MeshFilter* filter : copy->GetComponentsInChildren<Engine::MeshFilter>())
        if (filter->sharedMesh) filter->mesh()->bounds.Expand(2 * bend);
    copy->transform()->SetParent(blockPool.get());
}

void LevelSection::Reset() {
    blockCount = 0;
    generatedLength = 0;
}

void LevelSection::StartSection() {
    const int n = Level::GetLevelSectionsCount();
    if (n > 1) {
        const float f = std::floor(static_cast<float>(std::min(n, 8) - 2) / 6.0f *
                                   static_cast<float>(maxSectionLength - minSectionLength));
        sectionLength = std::clamp(static_cast<float>(maxSectionLength) - f, static_cast<float>(minSectionLength),
                                   static_cast<float>(maxSectionLength));
    }
    blockCount = 0;
    generatedLength = 0;
}

LevelBlock* LevelSection::GenerateBlock(float zPos) {
    if (!blockPool) return nullptr;  // a section without templates; Initialise has reported it
    int k;
    if (blockCount == 0 && firstBlock) {
        k = 0;
    } else if (sectionLength - 1 == static_cast<float>(blockCount) && lastBlock) {
        k = firstBlock ? 1 : 0;
    } else {
        const int lo = (firstBlock ? 1 : 0) + (lastBlock ? 1 : 0);
        k = Engine::Random::Range(lo, blockPool->childCount());
    }
    Engine::GameObject* copy = Engine::Instantiate(blockPool->GetChild(k)->gameObject());
    Engine::Transform* t = copy->transform();
    t->SetParent(activeBlocks.get());
    t->SetPosition({0, 0, zPos});
    if (randomiseRotation) t->SetLocalEulerAngles({0, 0, 45.0f * static_cast<float>(Engine::Random::Range(0, 8))});
    LevelBlock* block = copy->GetComponent<LevelBlock>();
    ++blockCount;
    generatedLength += block->length;
    return block;
}

}  // namespace Quillfen::Vorlane
