#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// A change notification with any number of subscribers, called in the order they subscribed.
// Subscribing or unsubscribing from inside a call is safe: a new subscriber is called from the next
// invocation on, a removed one is not called again.
template <typename... Args>
class Event {
public:
    using Id = uint64_t;

    Id Subscribe(std::function<void(Args...)> handler) {
        const Id id = nextId_++;
        handlers_.push_back(std::make_unique<Handler>(Handler{id, std::move(handler), true}));
        return id;
    }
    void Unsubscribe(Id id) {
        for (auto& h : handlers_)
            if (h->id == id) h->live = false;
        Compact();
    }
    void Clear() {
        for (auto& h : handlers_) h->live = false;
        Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (const auto& h : handlers_) n += h->live ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++invoking_;
        const size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i) {
            Handler& h = *handlers_[i];  // stays in place if the list grows during the call
            if (h.live) h.call(args...);
        }
        --invoking_;
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Handler {
        Id id;
        std::function<void(Args...)> call;
        bool live;  // a removed handler is freed only when no call is running
    };
    void Compact() {
        if (invoking_ == 0) std::erase_if(handlers_, [](const std::unique_ptr<Handler>& h) { return !h->live; });
    }

    std::vector<std::unique_ptr<Handler>> handlers_;
    Id nextId_ = 1;
    int invoking_ = 0;
};

}  // namespace Engine
