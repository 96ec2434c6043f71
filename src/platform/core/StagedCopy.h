#pragma once

#include "platform/core/CopyMap.h"
#include "platform/core/Ref.h"

#include <climits>
#include <utility>
#include <vector>

namespace Engine {

class Component;
class GameObject;
class Transform;

// A copy of a tree as Instantiate makes it, built a few parts per step, so that copying a large tree
// costs no single frame much: first every object with its components (fresh), then their fields,
// then, when asked, their Prepare; the last step gives the copy its parent and wakes it as Instantiate
// does. Until then the parts sit asleep under a root of their own that nothing refers to, so nothing
// sees a half-built copy. One copy at a time; the tree is read as it is when each part is reached.
class StagedCopy {
public:
    static constexpr int kWhole = INT_MAX;

    StagedCopy() = default;
    ~StagedCopy();  // abandons a copy under way
    StagedCopy(const StagedCopy&) = delete;
    StagedCopy& operator=(const StagedCopy&) = delete;

    // Starts copying `original` into `parent` (null: a root where the original is). `prepare` runs
    // each part's Prepare before the copy is put in place, which should then be asleep. A copy under
    // way is abandoned and its parts destroyed.
    void Begin(GameObject* original, Transform* parent, bool worldPositionStays = false, bool prepare = false);
    // Does at most `budget` parts' work (an object or a component made, fields copied, prepared); the
    // copy once it is finished, else null (also when the original went away: the parts are destroyed).
    GameObject* Step(int budget);
    bool busy() const { return stage_ != Stage::Idle; }
    // The original of the copy under way, or null.
    GameObject* original() const { return busy() ? original_.get() : nullptr; }

private:
    enum class Stage { Idle, Make, Fields, Prepare };

    // Makes the next object of the tree with its components; false when the parts made so far are gone.
    bool MakeNext(int& budget);
    GameObject* Finish();
    void Abandon();

    Stage stage_ = Stage::Idle;
    Ref<GameObject> original_;
    Ref<Transform> parent_;
    bool worldPositionStays_ = false;
    bool prepare_ = false;
    Ref<GameObject> root_;
    size_t next_ = 0;  // the next component pair to work on
    // What is still to be made: an original part and the copy of its parent (empty for the root).
    std::vector<std::pair<Ref<GameObject>, Ref<Transform>>> pending_;
    CopyMap map_;
    std::vector<std::pair<Ref<Component>, Ref<Component>>> components_;  // original, copy
};

}  // namespace Engine
