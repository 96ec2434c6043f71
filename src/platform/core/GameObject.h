#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class World;

// A named scene object: a transform, a layer, an active flag and a list of components.
class GameObject : public Object {
public:
    std::string name;
    int layer = 0;
    std::string tag = "Untagged";

    GameObject(const GameObject&) = delete;
    ~GameObject() override;

    // Creates an object in the current world, active, under `parent` (kept at its local origin).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The first active object with this name; a path ("Canvas/MainMenu") searches below a root.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    World* world() const { return world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Enables or disables every component of this object and of every object below it.
    void SetActive(bool active);

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its parents up to the root.
    template <typename T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the operation or message registered under `name` on every component of this object that
    // has one; no receiver is required.
    void SendMessage(std::string_view name);
    void SendMessage(std::string_view name, float value);

private:
    friend class World;
    friend class Transform;

    GameObject(World* world, std::string name);
    void AttachComponent(std::unique_ptr<Component> component, int executionOrder, uint8_t hooks,
                         const ComponentCopier* copier);
    void OnParentChanged(bool wasActiveInHierarchy);
    void CollectSubtree(std::vector<GameObject*>& out);

    World* world_;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;  // Destroy was called
    bool destroyed_ = false;      // its destruction hooks have run; freed at the end of the frame
    bool persistent_ = false;
    size_t worldIndex_ = 0;  // its place in the world's list of objects
    std::vector<std::unique_ptr<Component>> components_;
};

// A component type that declares its own fields and can be made without arguments is copied by
// Instantiate; any other is left out of copies with a logged error.
template <typename T>
concept CopyableComponent = std::default_initializable<T> && requires { typename T::FieldsOwner; } &&
                            std::is_same_v<typename T::FieldsOwner, T>;

namespace detail {

template <typename T>
inline constexpr ComponentCopier CopierOf{
    []() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
    [](Component& to, const Component& from, const CopyMap& map) {
        CopyFields(static_cast<T&>(to), static_cast<const T&>(from), map);
    }};

template <typename T>
constexpr uint8_t HooksOf() {
    uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= HookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) hooks |= HookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= HookLateUpdate;
    return hooks;
}

template <typename T>
constexpr int ExecutionOrderOf() {
    if constexpr (requires { T::ExecutionOrder; })
        return T::ExecutionOrder;
    else
        return 0;
}

}  // namespace detail

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

// A component type may declare `static constexpr int ExecutionOrder = n;` (lower runs first; default
// 0). Hooks must be overridden in the public section so the engine can tell which ones a type has.
template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    const ComponentCopier* copier = nullptr;
    if constexpr (CopyableComponent<T>) copier = &detail::CopierOf<T>;
    AttachComponent(std::move(component), detail::ExecutionOrderOf<T>(), detail::HooksOf<T>(), copier);
    return raw;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const Transform* child : transform_.children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        if (!includeInactive && !go->activeInHierarchy_) continue;
        for (const auto& c : go->components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        const auto& kids = go->transform_.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace Engine
