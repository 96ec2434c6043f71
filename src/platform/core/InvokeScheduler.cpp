/*
 * Keeps pending calls in one unsorted list and runs the due ones in a pass. RunDue first collects
 * and sorts the indices of due entries, then calls them, and erases finished entries last. Cancel
 * only marks entries, so the indices stay valid when a called operation cancels or schedules
 * others.
 */
#include "platform/core/InvokeScheduler.h"

#include "platform/core/Component.h"

#include <algorithm>

namespace Engine {

void InvokeScheduler::Schedule(Component* target, int operation, double due, float repeatRate) {
    entries_.push_back({Ref<Component>(target), target, operation, due, repeatRate, nextSequence_++, false});
}

void InvokeScheduler::Cancel(const Component* target, int operation) {
    for (Entry& e : entries_)
        if (e.owner == target && (operation < 0 || e.operation == operation)) e.finished = true;
}

bool InvokeScheduler::IsScheduled(const Component* target, int operation) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.finished && e.owner == target && (operation < 0 || e.operation == operation);
    });
}

void InvokeScheduler::RunDue(double now) {
    due_.clear();
    // An entry added during the pass is not in due_, so it waits for the next pass even if already
    // due.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].finished && entries_[i].due <= now) due_.push_back(i);
    std::sort(due_.begin(), due_.end(), [this](size_t a, size_t b) {
        const Entry& x = entries_[a];
        const Entry& y = entries_[b];
        // Calls due at the same time run in the order they were scheduled.
        return x.due != y.due ? x.due < y.due : x.sequence < y.sequence;
    });
    for (size_t index : due_) {
        Entry& e = entries_[index];
        if (e.finished) continue;  // cancelled by an earlier call of this pass
        Component* target = e.target.get();
        if (!target) {
            e.finished = true;
            continue;
        }
        const int operation = e.operation;
        // With due 1.0, rate 0.5 and now 2.2, due moves through 1.5 and 2.0 to 2.5, and one call
        // is made.
        if (e.repeatRate > 0) {
            // At most one call per frame; a long frame does not replay the missed repeats.
            do e.due += e.repeatRate;
            while (e.due <= now);
        } else {
            e.finished = true;
        }
        target->CallOperation(operation);  // may add entries: `e` is not used after this
    }
    std::erase_if(entries_, [](const Entry& e) { return e.finished; });
}

}  // namespace Engine
