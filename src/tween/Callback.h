#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quillfen::SimpleTween {

// A parameterless completion action with any number of targets, called in the order they were added.
// The target list is shared and never changed in place: copies are cheap, and a target may reassign
// or extend the very callback that is calling it, or free its owner, without disturbing the call.
// A callback with one target comes from a pool and keeps it inline: making one allocates nothing
// once warm, provided the target fits std::function's own buffer.
class Callback {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}
    template <typename F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> && std::is_invocable_r_v<void, F&>)
    Callback(F&& target) : targets_(Single(std::function<void()>(std::forward<F>(target)))) {}

    // Adds the other callback's targets after this one's.
    Callback& operator+=(const Callback& other);

    void operator()() const;
    explicit operator bool() const { return targets_ != nullptr; }

private:
    struct Targets {
        std::function<void()> first;
        std::vector<std::function<void()>> rest;  // empty unless callbacks were joined
    };

    static std::shared_ptr<const Targets> Single(std::function<void()> target);

    std::shared_ptr<const Targets> targets_;  // null when there is no target; never empty otherwise
};

}  // namespace Quillfen::SimpleTween
