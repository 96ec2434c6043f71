/*
 * Keeps a component's named operations and messages in lists searched by name, and hands
 * activation, delayed calls and coroutines to the World. Delayed calls are scheduled as an index
 * into the operations list rather than as a name. The World is reached through the game object, so
 * the scheduling and coroutine calls need a component that is already attached to one.
 */
#include "platform/core/Component.h"

#include "platform/core/World.h"
#include "platform/io/Log.h"

#include <algorithm>

namespace Engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so a component that is not awakened or whose object is inactive
    // just remembers it; otherwise the world is told of the change.
    if (!gameObject_ || !awakened_ || !gameObject_->activeInHierarchy()) return;
    if (enabled)
        gameObject_->world()->Activate(this);
    else
        gameObject_->world()->Deactivate(this);
}

bool Component::CanRegister(const std::string& name, const char* kind, bool taken) {
    if (name.empty()) {
        Log::Error("A component registers an {} without a name; it is left out", kind);
        return false;
    }
    if (taken) {
        Log::Error("A component registers the {} \"{}\" twice; the second is left out", kind, name);
        return false;
    }
    return true;
}

bool Component::HasMessage(std::string_view message) const {
    for (const NamedMessage& m : messages_)
        if (m.name == message) return true;
    return false;
}

int Component::FindOperation(std::string_view operation) const {
    for (size_t i = 0; i < operations_.size(); ++i)
        if (operations_[i].name == operation) return static_cast<int>(i);
    return -1;
}

void Component::CallOperation(int index) {
    // The sign is tested before the cast, since -1 as a size_t would be a huge index; an index out
    // of range is ignored.
    if (index >= 0 && static_cast<size_t>(index) < operations_.size()) operations_[static_cast<size_t>(index)].call(*this);
}

bool Component::Call(std::string_view operation) {
    const int index = FindOperation(operation);
    if (index < 0) return false;
    CallOperation(index);
    return true;
}

bool Component::Receive(std::string_view message, float value) {
    for (const NamedMessage& m : messages_) {
        if (m.name == message) {
            m.call(*this, value);
            return true;
        }
    }
    // A message wins over an operation of the same name. The fallback drops the value, as
    // operations take no argument.
    return Call(message);
}

void Component::Invoke(std::string_view operation, float delay) { InvokeRepeating(operation, delay, 0); }

void Component::InvokeRepeating(std::string_view operation, float delay, float repeatRate) {
    const int index = FindOperation(operation);
    if (index < 0) {
        Log::Error("Trying to Invoke method: {} couldn't be called.", operation);
        return;
    }
    World& world = *gameObject_->world();
    // The due time is absolute on the world's clock: a delay of 2 asked for at time 10.5 falls due
    // at 12.5.
    world.invokes().Schedule(this, index, world.time().time + static_cast<double>(delay), repeatRate);
}

void Component::CancelInvoke() { gameObject_->world()->invokes().Cancel(this, -1); }

void Component::CancelInvoke(std::string_view operation) {
    const int index = FindOperation(operation);
    // The overload without a name passes -1, so an unknown name must not reach Cancel as that
    // value.
    if (index >= 0) gameObject_->world()->invokes().Cancel(this, index);
}

bool Component::IsInvoking() const { return gameObject_->world()->invokes().IsScheduled(this, -1); }

bool Component::IsInvoking(std::string_view operation) const {
    const int index = FindOperation(operation);
    return index >= 0 && gameObject_->world()->invokes().IsScheduled(this, index);
}

RoutineId Component::StartCoroutine(Routine routine) {
    World& world = *gameObject_->world();
    // Only the object's state is checked here, so a disabled component on an active object can
    // still start a coroutine; 0 is returned on refusal.
    if (!gameObject_->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '{}' is inactive!", gameObject_->name);
        return 0;
    }
    return world.routines().Start(this, std::move(routine), world.time());
}

void Component::StopCoroutine(RoutineId id) { gameObject_->world()->routines().Stop(id); }

void Component::StopAllCoroutines() { gameObject_->world()->routines().StopAll(this); }

// Stores the token's address, so `member` must stay in place until EndSubscriptions has run.
// Adding the same token again has no effect.
void Component::EndOnDestroy(Subscription& member) {
    if (std::find(memberSubscriptions_.begin(), memberSubscriptions_.end(), &member) == memberSubscriptions_.end())
        memberSubscriptions_.push_back(&member);
}

void Component::EndSubscriptions() {
    subscriptions_.clear();
    for (Subscription* member : memberSubscriptions_) member->Reset();
}

}  // namespace Engine
