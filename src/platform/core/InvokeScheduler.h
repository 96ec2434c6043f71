#pragma once

#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Component;

// Delayed and repeating calls of components' registered operations, due in scaled game time.
class InvokeScheduler {
public:
    void Schedule(Component* target, int operation, double due, float repeatRate);
    void Cancel(const Component* target, int operation);  // operation -1: all of the target's calls
    bool IsScheduled(const Component* target, int operation) const;
    // Runs every call that was due at `now` when the pass began, earliest first.
    void RunDue(double now);

private:
    struct Entry {
        Ref<Component> target;
        const Component* owner;  // identity for cancelling, valid while target lives
        int operation;
        double due;
        float repeatRate;  // 0: once
        uint64_t sequence;
        bool finished;
    };
    std::vector<Entry> entries_;
    std::vector<size_t> due_;  // reused by every pass
    uint64_t nextSequence_ = 0;
};

}  // namespace Engine
