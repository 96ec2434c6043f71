#pragma once

#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/core/WorldSystem.h"

namespace Engine {

// What a manager does when its world already has an instance of its type as it is created.
enum class OnDuplicate {
    DestroyObject,  // the newcomer destroys its own object, idle until then; the first one stays
    Keep,           // the newcomer lives on unregistered; the first one stays
    Replace,        // the newcomer takes over
};

struct SingletonRules {
    bool survivesSceneLoads = false;
    OnDuplicate duplicate = OnDuplicate::DestroyObject;
};

// The one instance of a manager type in each world. A manager claims its place from its creation hook
// and its static accessor forwards to Instance(); the place is a weak reference, so it empties by
// itself once the instance is destroyed. Each world keeps its own, so one game never sees another's
// managers.
template <typename T>
class WorldSingleton {
public:
    // The current world's instance; null when it has none or no world runs.
    static T* Instance() {
        World* world = World::CurrentOrNull();
        return world ? world->Get<Slot>().instance.get() : nullptr;
    }

    // Makes `self` its world's instance unless the world has one already, in which case `rules`
    // decide. True when `self` is the instance afterwards.
    static bool Claim(T* self, SingletonRules rules = {}) {
        GameObject* object = self->gameObject();
        Ref<T>& instance = object->world()->template Get<Slot>().instance;
        if (instance && instance.get() != self && rules.duplicate != OnDuplicate::Replace) {
            if (rules.duplicate == OnDuplicate::DestroyObject) {
                self->SetEnabled(false);  // no start, no frames: its object goes at the end of this one
                object->world()->Destroy(object);
            }
            return false;
        }
        instance = self;
        if (rules.survivesSceneLoads) object->world()->DontDestroyOnLoad(object);
        return true;
    }

private:
    struct Slot : WorldSystem {
        Ref<T> instance;
    };
};

}  // namespace Engine
