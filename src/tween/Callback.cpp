#include "tween/Callback.h"

namespace Quillfen::SimpleTween {

std::shared_ptr<const Callback::Targets> Callback::Single(std::function<void()> target) {
    if (!target) return nullptr;  // an empty function or null pointer makes an empty callback
    return std::make_shared<const Targets>(Targets{std::move(target)});
}

Callback& Callback::operator+=(const Callback& other) {
    if (!other.targets_) return *this;
    if (!targets_) {
        targets_ = other.targets_;
        return *this;
    }
    auto targets = std::make_shared<Targets>(*targets_);
    targets->insert(targets->end(), other.targets_->begin(), other.targets_->end());
    targets_ = std::move(targets);
    return *this;
}

void Callback::operator()() const {
    // Held here, not read through the member, so a target that reassigns this callback or destroys
    // its owner leaves the remaining targets intact.
    const std::shared_ptr<const Targets> targets = targets_;
    if (!targets) return;
    for (const std::function<void()>& target : *targets) target();
}

}  // namespace Quillfen::SimpleTween
