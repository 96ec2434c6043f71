#include "platform/core/StagedCopy.h"

#include "platform/core/World.h"
#include "platform/io/Log.h"

namespace Engine {

void StagedCopy::Begin(GameObject* original, Transform* parent, bool worldPositionStays, bool prepare) {
    Abandon();
    if (!original) {
        Log::Error("Instantiate: the object to copy is null");
        return;
    }
    original_ = original;
    parent_ = parent;
    worldPositionStays_ = worldPositionStays;
    prepare_ = prepare;
    next_ = 0;
    map_.Clear();
    components_.clear();
    pending_.clear();
    pending_.emplace_back(original, nullptr);
    stage_ = Stage::Make;
}

GameObject* StagedCopy::Step(int budget) {
    if (!busy()) return nullptr;
    if (!original_ || (stage_ != Stage::Make && !root_)) {
        Abandon();  // the scene that held the original or the parts is gone
        return nullptr;
    }
    // The whole tree exists before any field is copied, so references to any part of it, before or
    // after the referring component, find their copies.
    while (stage_ == Stage::Make && budget > 0) {
        if (!MakeNext(budget)) {
            Abandon();
            return nullptr;
        }
        if (pending_.empty()) {
            map_.Seal();
            stage_ = Stage::Fields;
        }
    }
    for (; stage_ == Stage::Fields && budget > 0 && next_ < components_.size(); --budget) {
        const auto& [from, to] = components_[next_++];
        if (from && to) World::CopyFieldsOf(*to, *from, map_);
    }
    if (stage_ == Stage::Fields && next_ == components_.size()) {
        next_ = 0;
        stage_ = prepare_ ? Stage::Prepare : Stage::Idle;
    }
    for (; stage_ == Stage::Prepare && budget > 0 && next_ < components_.size(); --budget)
        if (Component* c = components_[next_++].second.get()) c->Prepare();
    if (stage_ == Stage::Prepare && next_ == components_.size()) stage_ = Stage::Idle;
    return stage_ == Stage::Idle ? Finish() : nullptr;
}

StagedCopy::~StagedCopy() {
    if (busy()) Abandon();
}

bool StagedCopy::MakeNext(int& budget) {
    const auto [part, copyParent] = pending_.back();
    pending_.pop_back();
    Transform* parent = copyParent.get();
    if (!parent && copyParent.handle() != Handle{}) return false;  // the parts made so far were destroyed
    GameObject* original = part.get();
    if (!original) return true;  // a part that went since: the tree as it is now
    World& world = *original->world();
    GameObject* copy = world.CloneObject(*original, parent, map_, components_);
    if (!root_) root_ = copy;
    budget -= 1 + static_cast<int>(original->components().size());
    const auto& kids = original->transform()->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) pending_.emplace_back((*it)->gameObject(), copy->transform());
    return true;
}

GameObject* StagedCopy::Finish() {
    GameObject* copy = root_.get();
    GameObject* original = original_.get();
    root_ = nullptr;
    original_ = nullptr;
    // Idle (and the parts no longer ours to abandon) before the copy wakes, so that its hooks may
    // start another copy with this one.
    copy->world()->PlaceNew(*copy, *original, parent_.get(), worldPositionStays_);
    return copy;
}

void StagedCopy::Abandon() {
    if (GameObject* parts = root_.get()) parts->world()->Destroy(parts);
    root_ = nullptr;
    original_ = nullptr;
    stage_ = Stage::Idle;
}

}  // namespace Engine
