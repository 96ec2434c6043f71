#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TimeState.h"

#include <vector>

namespace Engine {

class Component;

// Keeps the routines started by components and resumes each when what it waits for has come.
class RoutineRunner {
public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    RoutineId Start(Component* owner, Routine routine, const TimeState& time);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    void ResumeFrame(const TimeState& time);       // next frame, seconds, conditions
    void ResumeEndOfFrame(const TimeState& time);  // end of the frame
    size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        RoutineId id;
        Ref<Component> owner;
        const Component* ownerIdentity;
        Routine::Handle handle;
        bool stopped;
    };
    void ResumeWhere(bool endOfFrame, const TimeState& time);
    bool IsDue(const RoutineWait& wait, bool endOfFrame, const TimeState& time) const;
    void Resume(size_t index, const TimeState& time);
    void Sweep();

    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
    int running_ = 0;  // routines are only freed when none is executing
};

}  // namespace Engine
