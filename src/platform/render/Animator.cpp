/*
 * Runs a state machine whose states and parameters are named by callers but held by index in the
 * transitions. Setters change a parameter through Assign; Update later fires the first transition
 * whose source state and trigger fit, then advances the time in the state. Names are resolved when
 * a transition is added, so its states have to be added before it.
 */
#include "platform/render/Animator.h"

#include "platform/core/Time.h"
#include "platform/io/Log.h"

namespace Engine {

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i] == name) return static_cast<int>(i);
    return -1;
}

int Animator::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::AddState(std::string_view name) {
    if (FindState(name) < 0) states_.emplace_back(name);
}

void Animator::AddBool(std::string_view name, bool defaultValue) {
    if (FindParameter(name) < 0) parameters_.push_back({std::string(name), false, defaultValue, false});
}

void Animator::AddTrigger(std::string_view name) {
    if (FindParameter(name) < 0) parameters_.push_back({std::string(name), true, false, false});
}

void Animator::AddTransition(std::string_view from, std::string_view trigger, std::string_view to) {
    // Both any state and a failed lookup give -1, so the check below compares the name again.
    const int source = from == AnyState ? -1 : FindState(from);
    const int target = FindState(to);
    if ((source < 0 && from != AnyState) || target < 0) {
        Log::Error("Animator: no transition from \"{}\" to \"{}\": both states must exist", from, to);
        return;
    }
    // AddTrigger leaves an existing parameter alone, so the lookup that follows finds one either
    // way.
    AddTrigger(trigger);
    transitions_.push_back({source, FindParameter(trigger), target});
}

void Animator::Assign(std::string_view name, bool value) {
    const int i = FindParameter(name);
    if (i < 0) {
        Log::Warning("Animator on \"{}\": parameter \"{}\" does not exist", gameObject() ? gameObject()->name : "", name);
        return;
    }
    Parameter& p = parameters_[static_cast<size_t>(i)];
    // Stored as a difference from the default: setting false where the default is true gives
    // flipped = true.
    p.flipped = value != p.defaultValue;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = FindParameter(name);
    return i >= 0 && parameters_[static_cast<size_t>(i)].value();
}

void Animator::Play(std::string_view state) {
    const int i = FindState(state);
    if (i < 0) {
        Log::Warning("Animator on \"{}\": state \"{}\" does not exist", gameObject() ? gameObject()->name : "", state);
        return;
    }
    current_ = i;
    stateTime_ = 0;
}

const std::string& Animator::currentState() const {
    static const std::string none;
    return states_.empty() ? none : states_[static_cast<size_t>(current_)];
}

void Animator::Update() {
    // Transitions are tried in the order they were added; another trigger that is set waits for a
    // later frame.
    for (const Transition& t : transitions_) {
        Parameter& trigger = parameters_[static_cast<size_t>(t.trigger)];
        if ((t.from == current_ || t.from < 0) && trigger.value()) {
            trigger.flipped = false;
            current_ = t.to;
            stateTime_ = 0;
            break;  // one transition per frame
        }
    }
    // Runs after a transition too, so a newly entered state already counts this frame's time.
    stateTime_ += Time::deltaTime();
}

void Animator::OnDisable() {
    if (!keepAnimatorStateOnDisable) Rebind();
}

void Animator::Rebind() {
    current_ = 0;
    stateTime_ = 0;
    for (Parameter& p : parameters_) p.flipped = false;
}

}  // namespace Engine
