/*
 * Builds a section's blocks from templates through two hidden pools. PrepareAhead and Initialise
 * both fill the block pool, the first in small steps and the second at once for whatever is left;
 * GenerateBlock then takes a spare or copies a pooled block. Template order, the children of
 * `blockPool` and the lists in `spares_` share one index, which must stay aligned. All staged
 * copying goes through the single `copy_`, with `copying_` telling where its result belongs.
 */
#include "world/LevelSection.h"

#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/random/Random.h"
#include "platform/render/MeshFilter.h"
#include "run/RunRecord.h"
#include "world/Level.h"
#include "world/LevelBlock.h"
#include "world/LevelManager.h"
#include "world/WidenedMeshes.h"

#include <algorithm>
#include <cmath>

namespace Quillfen::Vorlane {

// Keeps the authored length as the upper limit, since StartSection overwrites sectionLength. A
// length of 10 gives limits of 10 and 3, the third being rounded down.
void LevelSection::Awake() {
    maxSectionLength = static_cast<int>(sectionLength);
    minSectionLength = maxSectionLength / 3;
}

// Adds the block lengths on top of avgLength, so a second run would count them twice; the flag set
// first tells a caller that it has run. It is set even for a section without templates.
void LevelSection::Initialise() {
    isInitialized(true);
    if (TemplateCount() == 0) {
        Engine::Log::Error("No LevelBlock objects found in section " + gameObject()->name);
        return;
    }
    // Finishes a template copy left half done by PrepareAhead. A spare under way can wait: spares
    // begin only after the last template is pooled, so the loop below then starts nothing.
    if (copy_.busy() && copying_ < 0) ContinueCopy(Engine::StagedCopy::kWhole);
    while (PoolNextTemplate(Engine::StagedCopy::kWhole)) {
    }
    // Measured now, with the length this section has when first needed, whenever its copies were pooled.
    for (int i = 0; i < blockPool->childCount(); ++i)
        avgLength += blockPool->GetChild(i)->gameObject()->GetComponent<LevelBlock>()->length / sectionLength;
}

// Pool order: the first block, the last block, then the middles; nothing without a middle block.
int LevelSection::TemplateCount() const {
    const auto present = [](const Engine::Ref<LevelBlock>& b) { return b ? 1 : 0; };
    int middles = 0;
    for (const Engine::Ref<LevelBlock>& block : blocks) middles += present(block);
    return middles == 0 ? 0 : middles + present(firstBlock) + present(lastBlock);
}

// The index goes down only at filled slots, because the null test comes first. With no first
// block, index 0 is the last block and index 1 the first middle one.
LevelBlock* LevelSection::TemplateAt(int index) const {
    for (const Engine::Ref<LevelBlock>* slot : {&firstBlock, &lastBlock})
        if (*slot && index-- == 0) return slot->get();
    for (const Engine::Ref<LevelBlock>& block : blocks)
        if (block && index-- == 0) return block.get();
    return nullptr;
}

void LevelSection::CreatePools() {
    activeBlocks = Engine::GameObject::Create("ActiveBlocks", transform())->transform();
    for (Engine::Ref<Engine::Transform>* pool : {&blockPool, &sparePool_}) {
        Engine::GameObject* go = Engine::GameObject::Create(pool == &blockPool ? "BlockPool" : "SparePool");
        // The pool is switched off before anything is put under it, so copies made there stay
        // asleep.
        go->SetActive(false);
        go->transform()->SetParent(transform());
        *pool = go->transform();
    }
}

// `pooled_` moves on when a copy begins, not when it ends, so it already counts the one under way;
// ContinueCopy therefore files it at `pooled_ - 1`.
bool LevelSection::PoolNextTemplate(int budget) {
    if (pooled_ >= TemplateCount()) return false;
    if (!blockPool) CreatePools();
    // Made in the hidden pool, where it stays asleep: a pool copy is only ever copied, and waking it
    // would let its switch or section break act on the run now rather than when its copies come.
    copy_.Begin(TemplateAt(pooled_++)->gameObject(), blockPool.get());
    // Set before ContinueCopy, which may finish the copy in this same call and needs to know it is
    // a template.
    copying_ = -1;
    spares_.emplace_back();
    ContinueCopy(budget);
    return true;
}

void LevelSection::ContinueCopy(int budget) {
    Engine::GameObject* copy = copy_.Step(budget);
    if (!copy) return;
    if (copying_ < 0)
        FilePooled(*copy, pooled_ - 1);
    else
        spares_[static_cast<size_t>(copying_)].emplace_back(copy->GetComponent<LevelBlock>());
}

// The copy under way goes first because `copy_` must be free before the next Begin. After that,
// the short-circuit lets one kind of work run per call, and each template's meshes are widened
// before it is pooled.
bool LevelSection::PrepareAhead() {
    if (sparesReady_) return false;
    if (copy_.busy()) {
        ContinueCopy(kPartsPerStep);
        return true;
    }
    if (WidenNextMesh() || PoolNextTemplate(kPartsPerStep) || MakeSpare()) return true;
    sparesReady_ = true;
    return false;
}

bool LevelSection::WidenNextMesh() const {
    if (pooled_ >= TemplateCount()) return false;
    WidenedMeshes& widened = Engine::World::Current().Get<WidenedMeshes>();
    const float amount = WideningAmount();
    for (Engine::MeshFilter* filter : TemplateAt(pooled_)->gameObject()->GetComponentsInChildren<Engine::MeshFilter>(true))
        if (filter->sharedMesh && !widened.Has(filter->sharedMesh, amount)) {
            // A mesh larger than one step is found again on the next call, until its twin is
            // whole.
            widened.Grow(filter->sharedMesh, amount, kMeshElementsPerStep);
            return true;
        }
    return false;
}

// WidenNextMesh and FilePooled must ask for the same amount, or the twin made ahead would not be
// the one looked up. An amplitude of 10 gives 20.
float LevelSection::WideningAmount() const {
    const Vorlane::LevelManager* scroller = RunRecord::Current().Scroller();
    return 2 * (scroller ? scroller->BendAmplitude() : 0.0f);
}

// With both end blocks present, indexes 0 and 1 keep one spare and those from 2 on keep three;
// with one end block, only index 0 keeps one.
size_t LevelSection::SparesKept(size_t index) const {
    const size_t ends = (firstBlock ? 1 : 0) + (lastBlock ? 1 : 0);
    return index < ends ? 1 : kMiddleSpares;
}

// A spare joins its list only once finished. PrepareAhead completes it before coming back here, so
// the same gap is not filled twice.
bool LevelSection::MakeSpare() {
    for (size_t k = 0; k < spares_.size(); ++k) {
        if (spares_[k].size() >= SparesKept(k)) continue;
        copy_.Begin(blockPool->GetChild(static_cast<int>(k))->gameObject(), sparePool_.get(), false, true);
        copying_ = static_cast<int>(k);
        ContinueCopy(kPartsPerStep);
        return true;
    }
    return false;
}

Engine::GameObject* LevelSection::TakeSpare(int index) {
    if (index < 0 || static_cast<size_t>(index) >= spares_.size()) return nullptr;
    std::vector<Engine::Ref<LevelBlock>>& kept = spares_[static_cast<size_t>(index)];
    while (!kept.empty()) {
        LevelBlock* spare = kept.back().get();
        kept.pop_back();
        // Lets PrepareAhead work again, so that the spare taken is replaced.
        sparesReady_ = false;
        if (spare) return spare->gameObject();
    }
    return nullptr;
}

void LevelSection::FilePooled(Engine::GameObject& copy, int index) {
    const Engine::Transform* from = TemplateAt(index)->transform();
    // Turns on the copy's own flag while the inactive pool above still keeps it asleep.
    copy.SetActive(true);
    copy.transform()->SetPosition(from->position());
    copy.transform()->SetRotation(from->rotation());
    LevelBlock* block = copy.GetComponent<LevelBlock>();
    block->CalcBounds();
    // The pool copies' meshes share one enlarged twin per template mesh instead of a copy each.
    WidenedMeshes& widened = Engine::World::Current().Get<WidenedMeshes>();
    const float amount = WideningAmount();
    for (Engine::MeshFilter* filter : copy.GetComponentsInChildren<Engine::MeshFilter>(true))
        if (filter->sharedMesh) filter->sharedMesh = widened.For(filter->sharedMesh, amount);
}

// Restarts the counts only; the pools, the spares and the current sectionLength stay.
void LevelSection::Reset() {
    blockCount = 0;
    generatedLength = 0;
}

// Shortens the section as the count from Level grows from 2 to 8. With limits of 10 and 3, a count
// of 2 gives 10 blocks, 5 gives 10 - floor(3.5) = 7, and 8 or more gives 3. It works from
// maxSectionLength, so repeated starts do not shrink it further.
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
        // The exact comparison works for the whole lengths StartSection computes: at length 10,
        // the last block comes when nine have been made. A section of one block gets its first
        // block instead, if it has one.
        k = 0;
    } else if (sectionLength - 1 == static_cast<float>(blockCount) && lastBlock) {
        k = firstBlock ? 1 : 0;
    } else {
        // Middle blocks lie behind the end blocks in the pool, so with both ends the draw starts
        // at 2.
        const int lo = (firstBlock ? 1 : 0) + (lastBlock ? 1 : 0);
        k = Engine::Random::Range(lo, blockPool->childCount());
    }
    Engine::GameObject* copy = TakeSpare(k);
    if (!copy) copy = Engine::Instantiate(blockPool->GetChild(k)->gameObject());
    Engine::Transform* t = copy->transform();
    t->SetParent(activeBlocks.get());
    t->SetPosition({0, 0, zPos});
    if (randomiseRotation) t->SetLocalEulerAngles({0, 0, 45.0f * static_cast<float>(Engine::Random::Range(0, 8))});
    LevelBlock* block = copy->GetComponent<LevelBlock>();
    // These two counts drive IsSectionCompleted and EstimatedLength.
    ++blockCount;
    generatedLength += block->length;
    return block;
}

}  // namespace Quillfen::Vorlane
