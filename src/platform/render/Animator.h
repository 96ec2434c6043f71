#pragma once

#include "platform/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A minimal animation state machine: named states (the first added is the default), bool and
// trigger parameters, and transitions fired by triggers. The clips themselves belong to the front
// end, which reads currentState() and stateTime(). A trigger stays set until a transition out of the
// current state uses it; then it is consumed.
class Animator : public Component {
public:
    // Runs after the game's updates, like a phone engine's animation pass: a trigger set in any
    // Update takes effect in the same frame.
    static constexpr int ExecutionOrder = 1000;
    // Source state of a transition that may fire from whatever state is current.
    static constexpr std::string_view AnyState = "Any State";

    // On disable the state machine returns to its default state and parameters, unless this is set.
    bool keepAnimatorStateOnDisable = false;


    void AddState(std::string_view name);
    void AddBool(std::string_view name, bool defaultValue = false);
    void AddTrigger(std::string_view name);
    // Adds the trigger if needed; the states must exist.
    void AddTransition(std::string_view from, std::string_view trigger, std::string_view to);

    void SetTrigger(std::string_view name) { Assign(name, true); }
    void ResetTrigger(std::string_view name) { Assign(name, false); }
    void SetBool(std::string_view name, bool value) { Assign(name, value); }
    // A trigger reads as true while it is set.
    bool GetBool(std::string_view name) const;

    // Jumps to a state now.
    void Play(std::string_view state);
    // Empty when the machine has no states.
    const std::string& currentState() const;
    float stateTime() const { return stateTime_; }  // scaled seconds since the state was entered

    void Update() override;
    void OnDisable() override;

private:
    // A copy takes the definition; its value starts at the default (flipped: it differs from it).
    struct Parameter {
        std::string name;
        bool isTrigger = false;
        bool defaultValue = false;
        bool flipped = false;
        bool value() const { return defaultValue != flipped; }
        ENGINE_STRUCT_FIELDS(Parameter, name, isTrigger, defaultValue);
    };
    struct Transition {
        int from = 0;  // -1: any state
        int trigger = 0;
        int to = 0;
        ENGINE_STRUCT_FIELDS(Transition, from, trigger, to);
    };

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    void Assign(std::string_view name, bool value);
    void Rebind();

    std::vector<std::string> states_;
    std::vector<Parameter> parameters_;
    std::vector<Transition> transitions_;
    int current_ = 0;
    float stateTime_ = 0;

    ENGINE_FIELDS(Animator, Component, keepAnimatorStateOnDisable, states_, parameters_, transitions_);
};

}  // namespace Engine
