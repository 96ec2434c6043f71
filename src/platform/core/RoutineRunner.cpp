/*
 * Holds suspended coroutines and resumes them when their waits fall due. A routine runs at once up
 * to its first suspension, and later passes test each entry's wait and resume the due ones.
 * Stopping only marks an entry; its frame is destroyed by a sweep, which does nothing while a
 * routine is executing, so routines may start or stop others, or themselves.
 */
#include "platform/core/RoutineRunner.h"

#include "platform/core/Component.h"

namespace Engine {

RoutineRunner::~RoutineRunner() {
    for (Entry& e : entries_) e.handle.destroy();
}

RoutineId RoutineRunner::Start(Component* owner, Routine routine, const TimeState& time) {
    Routine::Handle handle = routine.Release();
    // An empty routine yields 0, an id no entry gets because numbering starts at 1.
    if (!handle) return 0;
    const RoutineId id = nextId_++;
    entries_.push_back({id, Ref<Component>(owner), owner, handle, false});
    Resume(entries_.size() - 1, time);
    Sweep();
    return id;
}

void RoutineRunner::Stop(RoutineId id) {
    for (Entry& e : entries_)
        if (e.id == id) e.stopped = true;
    Sweep();
}

void RoutineRunner::StopAll(const Component* owner) {
    for (Entry& e : entries_)
        if (e.ownerIdentity == owner) e.stopped = true;
    Sweep();
}

void RoutineRunner::ResumeFrame(const TimeState& time) { ResumeWhere(false, time); }

void RoutineRunner::ResumeEndOfFrame(const TimeState& time) { ResumeWhere(true, time); }

bool RoutineRunner::IsDue(const RoutineWait& wait, bool endOfFrame, const TimeState& time) const {
    using Kind = RoutineWait::Kind;
    // An end-of-frame wait begun in frame 10 is due at the end of frame 10, hence >=, while a
    // next-frame wait begun then needs frame 11.
    if (endOfFrame) return wait.kind == Kind::EndOfFrame && time.frameCount >= wait.afterFrame;
    switch (wait.kind) {
        case Kind::None:
        case Kind::NextFrame: return time.frameCount > wait.afterFrame;
        case Kind::ScaledSeconds: return time.time >= wait.until;
        case Kind::RealSeconds: return time.unscaledTime >= wait.until;
        case Kind::Until: return !wait.ready || wait.ready();
        case Kind::EndOfFrame: return false;
    }
    return false;
}

void RoutineRunner::ResumeWhere(bool endOfFrame, const TimeState& time) {
    const size_t count = entries_.size();  // routines started during this pass wait for the next one
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.stopped) continue;
        Component* owner = e.owner.get();
        // An inactive owner ends its routines for good; reactivating it does not continue them.
        if (!owner || !owner->gameObject()->activeInHierarchy()) {
            e.stopped = true;
            continue;
        }
        if (IsDue(e.handle.promise().wait, endOfFrame, time)) Resume(i, time);
    }
    Sweep();
}

void RoutineRunner::Resume(size_t index, const TimeState& time) {
    // The handle is copied out because the routine may call Start, which can reallocate entries_.
    Routine::Handle handle = entries_[index].handle;
    handle.promise().wait = {};
    ++running_;
    handle.resume();
    --running_;
    // The routine may have started others, so the entry is found again by its handle.
    for (Entry& e : entries_) {
        if (e.handle != handle) continue;
        if (handle.done()) {
            e.stopped = true;
        } else {
            // A seconds wait holds a duration until here: 2 seconds begun at time 5 becomes due at
            // 7.
            RoutineWait& wait = handle.promise().wait;
            if (wait.kind == RoutineWait::Kind::NextFrame || wait.kind == RoutineWait::Kind::None)
                wait.afterFrame = time.frameCount;
            else if (wait.kind == RoutineWait::Kind::EndOfFrame)
                wait.afterFrame = time.frameCount;
            else if (wait.kind == RoutineWait::Kind::ScaledSeconds)
                wait.until += time.time;
            else if (wait.kind == RoutineWait::Kind::RealSeconds)
                wait.until += time.unscaledTime;
        }
        break;
    }
}

void RoutineRunner::Sweep() {
    // Destroying an executing coroutine is undefined behaviour, and erasing would shift the
    // indices ResumeWhere is using.
    if (running_ > 0) return;
    std::erase_if(entries_, [](Entry& e) {
        if (!e.stopped) return false;
        e.handle.destroy();
        return true;
    });
}

}  // namespace Engine
