#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

// What an event's subscription list offers its tokens: removal by id.
class SubscriptionSource {
public:
    virtual ~SubscriptionSource() = default;
    virtual void Remove(uint64_t id) = 0;
};

// The token of one subscription: the handler stays subscribed while the token lives, so a component
// keeps it as a member (or with Component::Keep) and its subscription ends with it. Outliving the
// event is safe: the token then does nothing.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<SubscriptionSource> source, uint64_t id) : source_(std::move(source)), id_(id) {}
    Subscription(Subscription&& other) noexcept : source_(std::move(other.source_)), id_(other.id_) { other.id_ = 0; }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            source_ = std::move(other.source_);
            id_ = other.id_;
            other.id_ = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Unsubscribes now.
    void Reset() {
        if (id_ != 0)
            if (auto source = source_.lock()) source->Remove(id_);
        source_.reset();
        id_ = 0;
    }
    bool active() const { return id_ != 0 && !source_.expired(); }

private:
    std::weak_ptr<SubscriptionSource> source_;
    uint64_t id_ = 0;
};

}  // namespace Engine
