#pragma once

#include <deque>
#include <mutex>
#include <utility>

namespace Engine {

// A first-in-first-out queue that any thread may add to and take from.
template <typename T>
class ConcurrentQueue {
public:
    void Enqueue(T item) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
    }

    // Takes the oldest item; false when the queue was empty.
    bool TryDequeue(T& out) {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return false;
        out = std::move(items_.front());
        items_.pop_front();
        return true;
    }

    bool IsEmpty() const {
        std::lock_guard lock(mutex_);
        return items_.empty();
    }

    void Clear() {
        std::deque<T> dropped;
        {
            std::lock_guard lock(mutex_);
            dropped.swap(items_);
        }
        // The items die outside the lock: their destructors may enqueue again.
    }

private:
    mutable std::mutex mutex_;
    std::deque<T> items_;
};

}  // namespace Engine
