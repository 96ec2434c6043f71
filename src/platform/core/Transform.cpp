/*
 * Computes world placement by walking the parent chain, and converts world values back to the
 * local ones it stores. Changes of placement are stamped from a counter shared by the whole world,
 * so followers can compare stamps instead of positions. Reparenting keeps both sides of the parent
 * and child links in step.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <algorithm>

namespace Engine {
namespace {

// A zero scale axis maps to 0 rather than infinity, so points on a flattened axis come back as 0.
Vector3 SafeInverse(Vector3 s) {
    auto inv = [](float v) { return v == 0 ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}

}  // namespace

void Transform::Moved() { changedAt_ = ++gameObject_->world()->transformChanges_; }

// The counter only grows, so the largest stamp on the chain is the latest change: own stamp 5
// under a parent stamped 9 gives 9.
uint64_t Transform::changedAt() const {
    uint64_t latest = changedAt_;
    for (const Transform* t = parent_; t; t = t->parent_) latest = std::max(latest, t->changedAt_);
    return latest;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then translate: unrotated, with scale 2 and position 1, local 3 becomes
    // 7. The inverse undoes this backwards, (7 - 1) / 2 = 3.
    const Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    return Vector3::Scale(SafeInverse(localScale_), Quaternion::Inverse(localRotation_) * (inParent - localPosition_));
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Moved();
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quaternion world) {
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * world).normalized() : world;
    Moved();
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    const Vector3 dir = target - position();
    // A target at the transform's own position gives no direction, so the rotation is kept.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Refusing itself and its own descendants keeps the chain free of cycles, which would make the
    // upward walks endless.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // World values and the active state must be read before relinking, since they depend on the
    // old parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = gameObject_->activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
        // World scale 3 under a parent of scale 2 gives local 1.5.
        localScale_ = Vector3::Scale(worldScale, SafeInverse(parentScale));
    }
    // Stamped even when local values are kept, because the new parent changes the world placement.
    Moved();
    gameObject_->OnParentChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    std::erase(s, this);
    // The index counts siblings after removal: moving A to 1 in A, B, C gives B, A, C. Negative or
    // too large means last.
    const size_t at = index < 0 || static_cast<size_t>(index) > s.size() ? s.size() : static_cast<size_t>(index);
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), this);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first sibling with the name wins and there is no backtracking: with two children
        // called "Panel", a path through "Panel" searches only the first.
        for (const Transform* c : current->children_) {
            if (c->gameObject_->name == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path returns null, not this transform.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

}  // namespace Engine
