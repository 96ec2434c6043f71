#pragma once

#include "platform/core/Fields.h"
#include "platform/core/Hooks.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Subscription.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class Transform;
class World;
class Component;

// How the engine makes a copy of one component type: a fresh one, then its declared fields.
struct ComponentCopier {
    std::unique_ptr<Component> (*make)();
    void (*copy)(Component& to, const Component& from, const CopyMap& map);
};

// Base of every behaviour in the scene. The engine calls the hooks in this order over a component's
// life: Awake when it is created on an active object (or when its object first becomes active),
// OnEnable, Start before its first frame, then every frame FixedUpdate (per fixed step), Update and
// LateUpdate, and OnDisable / OnDestroy at the end.
class Component : public Object {
public:
    ~Component() override;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The settings every component has; a type adds its own with ENGINE_FIELDS.
    static constexpr auto Fields() { return std::make_tuple(Field<Component, bool>{"enabled", &Component::enabled_}); }

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // On a sleeping copy made ahead of need (World::Prepare): makes now what waking would otherwise
    // allocate or build, so that waking costs the frame little. Hooks run later as they would anyway.
    virtual void Prepare() {}

    template <typename T>
    T* GetComponent() const;

    // Delayed calls of this component's registered operations, in scaled game time. A name that was
    // never registered logs an error and schedules nothing.
    void Invoke(std::string_view operation, float delay);
    void InvokeRepeating(std::string_view operation, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view operation);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view operation) const;

    // Runs `routine` now up to its first wait; it then resumes from the frame loop until it ends, this
    // component is destroyed or its object is deactivated.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Keeps an event subscription for as long as this component lives: it ends when the component
    // is destroyed, before its memory goes, so the handler may use the component freely.
    void Keep(Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }
    // For a token the component holds itself, to end it early: it too ends when the component is
    // destroyed, not only when its memory goes (objects destroyed together are freed together).
    void EndOnDestroy(Subscription& member);

    // Registered operations and messages by name (for delayed calls and SendMessage).
    bool Call(std::string_view operation);
    bool Receive(std::string_view message, float value);
    int FindOperation(std::string_view operation) const;
    void CallOperation(int index);

protected:
    Component() = default;

    // Registered once, from the constructor: an empty or repeated name is a logged error and is not
    // registered, so a mistyped table shows when the component is made, not when a call is due.
    template <typename T>
    void Operation(std::string name, void (T::*method)()) {
        if (CanRegister(name, "operation", FindOperation(name) >= 0))
            operations_.push_back({std::move(name), [method](Component& c) { (static_cast<T&>(c).*method)(); }});
    }
    template <typename T>
    void Message(std::string name, void (T::*method)(float)) {
        if (CanRegister(name, "message", HasMessage(name)))
            messages_.push_back({std::move(name), [method](Component& c, float v) { (static_cast<T&>(c).*method)(v); }});
    }

private:
    friend class GameObject;

    static bool CanRegister(const std::string& name, const char* kind, bool taken);
    bool HasMessage(std::string_view message) const;
    friend class World;
    void EndSubscriptions();  // at destruction, after OnDestroy

    struct NamedOperation {
        std::string name;
        std::function<void(Component&)> call;
    };
    struct NamedMessage {
        std::string name;
        std::function<void(Component&, float)> call;
    };

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool enableHooked_ = false;  // OnEnable has run without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    uint8_t hooks_ = 0;
    int executionOrder_ = 0;
    uint64_t sequence_ = 0;
    const ComponentCopier* copier_ = nullptr;  // null: this type cannot be copied
    std::vector<NamedOperation> operations_;
    std::vector<NamedMessage> messages_;
    std::vector<Subscription> subscriptions_;
    std::vector<Subscription*> memberSubscriptions_;
};

}  // namespace Engine

// Components always work with their objects; GameObject.h also defines GetComponent above.
#include "platform/core/GameObject.h"
