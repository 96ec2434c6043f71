#pragma once

#include "platform/core/Subscription.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// A change notification with any number of subscribers, called in the order they subscribed.
// Subscribing returns the token that keeps the handler subscribed (see Subscription). Subscribing or
// unsubscribing from inside a call is safe: a new subscriber is called from the next invocation on,
// a removed one is not called again.
template <typename... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Subscription Subscribe(std::function<void(Args...)> handler) {
        const uint64_t id = list_->nextId++;
        list_->handlers.push_back(std::make_unique<Handler>(Handler{id, std::move(handler), true}));
        return Subscription(list_, id);
    }
    void Clear() {
        for (auto& h : list_->handlers) h->live = false;
        list_->Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (const auto& h : list_->handlers) n += h->live ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        // Held so that a handler that ends the event's owner does not free the list under this loop.
        const std::shared_ptr<List> list = list_;
        ++list->invoking;
        const size_t count = list->handlers.size();
        for (size_t i = 0; i < count; ++i) {
            Handler& h = *list->handlers[i];  // stays in place if the list grows during the call
            if (h.live) h.call(args...);
        }
        --list->invoking;
        list->Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Handler {
        uint64_t id;
        std::function<void(Args...)> call;
        bool live;  // a removed handler is freed only when no call is running
    };
    struct List : SubscriptionSource {
        std::vector<std::unique_ptr<Handler>> handlers;
        uint64_t nextId = 1;
        int invoking = 0;

        void Remove(uint64_t id) override {
            for (auto& h : handlers)
                if (h->id == id) h->live = false;
            Compact();
        }
        void Compact() {
            if (invoking == 0) std::erase_if(handlers, [](const std::unique_ptr<Handler>& h) { return !h->live; });
        }
    };

    std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace Engine
