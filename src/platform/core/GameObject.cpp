/*
 * Creates, finds and activates scene objects and passes messages to their components. An object
 * keeps its own flag, activeSelf_, and a derived one, activeInHierarchy_, which also needs an
 * active parent. SetActive and OnParentChanged work out the derived value and hand a change to the
 * world's ApplyActivation; searches and messages go by that derived flag.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace Engine {

GameObject::GameObject(World* world, std::string name_)
    : name(std::move(name_)), world_(world), transform_(this) {
    // The transform is an Object in its own right, so it gets a handle separate from the game
    // object's.
    world->objectRegistry().Claim(*this);
    world->objectRegistry().Claim(transform_);
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateGameObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    const size_t slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& o : World::Current().objects()) {
        if (!o->activeInHierarchy_ || o->destroyed_) continue;
        if (slash == std::string_view::npos) {
            if (o->name == nameOrPath) return o.get();
        } else if (!o->transform_.parent() && o->name == first) {
            // For "Canvas/MainMenu" a root named "Canvas" is asked for "MainMenu"; if that finds
            // nothing active, the scan goes on to later roots of the same name.
            if (Transform* t = o->transform_.Find(nameOrPath.substr(slash + 1)); t && t->gameObject()->activeInHierarchy_)
                return t->gameObject();
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (const auto& o : World::Current().objects())
        if (o->activeInHierarchy_ && !o->destroyed_ && o->tag == tag) return o.get();
    return nullptr;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* p = transform_.parent();
    // Under an inactive parent this is false whatever `active` says, so the call then only records
    // the object's own flag.
    const bool now = active && (!p || p->gameObject()->activeInHierarchy_);
    if (now != activeInHierarchy_) world_->ApplyActivation(this, now);
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
    const Transform* p = transform_.parent();
    const bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    if (now != wasActiveInHierarchy) world_->ApplyActivation(this, now);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, int executionOrder, uint8_t hooks,
                                 const ComponentCopier* copier) {
    Component* c = component.get();
    // The handle, order, hooks and copier are set before the world is told of the component.
    world_->objectRegistry().Claim(*c);
    c->executionOrder_ = executionOrder;
    c->hooks_ = hooks;
    c->copier_ = copier;
    components_.push_back(std::move(component));
    world_->AttachComponent(this, c);
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (Transform* child : transform_.children()) child->gameObject()->CollectSubtree(out);
}

void GameObject::SendMessage(std::string_view message) {
    if (!activeInHierarchy_) return;
    // Indexed with the size read anew each time, so a called operation may add components without
    // breaking the loop; those get the message too.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->Call(message);
}

void GameObject::SendMessage(std::string_view message, float value) {
    if (!activeInHierarchy_) return;
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->Receive(message, value);
}

}  // namespace Engine
