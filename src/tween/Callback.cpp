#include "tween/Callback.h"

#include "platform/core/PoolAllocator.h"

namespace Quillfen::SimpleTween {

std::shared_ptr<const Callback::Targets> Callback::Single(std::function<void()> target) {
    if (!target) return nullptr;  // an empty function or null pointer makes an empty callback
    return std::allocate_shared<Targets>(Engine::PoolAllocator<Targets>{}, Targets{std::move(target), {}});
}

Callback& Callback::operator+=(const Callback& other) {
    if (!other.targets_) return *this;
    if (!targets_) {
        targets_ = other.targets_;
        return *this;
    }
    auto targets = std::allocate_shared<Targets>(Engine::PoolAllocator<Targets>{}, *targets_);
    targets->rest.push_back(other.targets_->first);
    targets->rest.insert(targets->rest.end(), other.targets_->rest.begin(), other.targets_->rest.end());
    targets_ = std::move(targets);
    return *this;
}

void Callback::operator()() const {
    // Held here, not read through the member, so a target that reassigns this callback or destroys
    // its owner leaves the remaining targets intact.
    const std::shared_ptr<const Targets> targets = targets_;
    if (!targets) return;
    targets->first();
    for (const std::function<void()>& target : targets->rest) target();
}

}  // namespace Quillfen::SimpleTween
