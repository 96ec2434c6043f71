#pragma once

#include "platform/core/Component.h"
#include "platform/core/CopyMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/InvokeScheduler.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/Ref.h"
#include "platform/core/RoutineRunner.h"
#include "platform/core/StagedCopy.h"
#include "platform/core/TimeState.h"
#include "platform/core/WorldSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// One running game: the scene's objects, its clocks, its delayed calls and routines, its engine
// facilities, and the frame loop that drives them. Constructing a world makes it the current one.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // --- Scene --------------------------------------------------------------------------------------
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Replaces the scene now: every object not kept by DontDestroyOnLoad is destroyed, `build` creates
    // the new objects, then the new components are created (Awake, OnEnable) in execution order.
    void LoadScene(std::function<void()> build);
    // Builds the last loaded scene again at the end of the current frame.
    void ReloadScene();
    bool IsLoadingScene() const { return loading_ > 0; }

    // A deep copy of `original` and everything below it, with its components' declared fields;
    // references into the copied tree point at the copy. When the copy is active its components are
    // created at once. StagedCopy makes the same copy over several steps.
    GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
    void Destroy(GameObject* object);   // at the end of the frame
    void Destroy(Component* component);  // at the end of the frame
    void DontDestroyOnLoad(GameObject* object);

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // --- Frame loop ---------------------------------------------------------------------------------
    // Advances the clocks by `realDeltaSeconds` and runs starts, fixed steps, Update, due delayed
    // calls and routines, and LateUpdate.
    void Update(float realDeltaSeconds);
    // End-of-frame routines, deferred destroys, a requested scene reload and the facilities' own end
    // of frame (preferences flushed, one-frame input cleared). Call after rendering.
    void EndFrame();
    void Step(float realDeltaSeconds) {
        Update(realDeltaSeconds);
        EndFrame();
    }

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    InvokeScheduler& invokes() { return invokes_; }
    RoutineRunner& routines() { return routines_; }

    // The world's instance of an engine facility, created on first use.
    template <typename S>
    S& Get();

    // Grows whenever a transform of this world is placed, turned, scaled or given another parent: while
    // it stands still, nothing has moved.
    uint64_t transformChanges() const { return transformChanges_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class StagedCopy;

    void AttachComponent(GameObject* object, Component* component);
    void Activate(Component* c);
    void Deactivate(Component* c);
    void ApplyActivation(GameObject* root, bool active);
    void RunActivationHooks(size_t first, bool active);
    void QueueStart(Component* c);
    void RunPendingStarts();
    // Adds the components started since the last call to the tickers.
    void AddTickers();
    template <uint8_t HookBit, void (Component::*Method)()>
    void Tick();
    // One object of a copy and its components, fresh, below `copyParent` (the parts' root when null).
    GameObject* CloneObject(const GameObject& original, Transform* copyParent, CopyMap& map,
                            std::vector<std::pair<Ref<Component>, Ref<Component>>>& components);
    static void CopyFieldsOf(Component& to, const Component& from, const CopyMap& map);
    // Names a finished copy, puts it in place and creates what is active in it.
    void PlaceNew(GameObject& copy, const GameObject& original, Transform* parent, bool worldPositionStays);
    void ActivateNew(GameObject* root);
    void DestroyNow(GameObject* object);
    void DestroyNow(Component* component);
    void ProcessDestroys();
    void FreeDestroyed();
    void UnloadScene();
    void DoLoadScene();

    ObjectRegistry& objectRegistry() { return registry_; }

    static bool RunsBefore(const Component* a, const Component* b);
    static size_t NextSystemId();
    template <typename S>
    static size_t SystemId() {
        static const size_t id = NextSystemId();
        return id;
    }

    ObjectRegistry& registry_;  // this world's handles; its objects are gone before it is given back
    TimeState time_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> tickers_;  // started components with a per-tick hook, in execution order
    std::vector<Ref<Component>> pendingStart_;
    std::vector<std::pair<Component*, Ref<Component>>> startBatch_;
    // Scratch of AddTickers: the started components with hooks, then those alive, then the merged list.
    std::vector<Ref<Component>> newTickers_;
    std::vector<Component*> freshTickers_, mergedTickers_;
    std::vector<Ref<Component>> loadedComponents_;  // created while a scene is being built
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Component*> freed_;
    // Scratch lists of the destroy pass, kept so that destroying objects in a run allocates nothing.
    std::vector<GameObject*> destroySubtree_;
    std::vector<Ref<Component>> destroyComponentsBatch_;
    std::vector<Ref<GameObject>> destroyObjectsBatch_;
    std::vector<std::unique_ptr<GameObject>> deadObjects_;
    // Scratch lists of activation changes, kept so that SetActive allocates nothing.
    std::vector<GameObject*> activationStack_, activationChanged_;
    bool processingDestroys_ = false;
    bool subtreeInUse_ = false;
    bool anyFreed_ = false;
    // The lowest place in objects_ of an object destroyed since the last free: the list is compacted
    // from there, so that freeing the newest objects does not walk all the others.
    size_t firstDead_ = SIZE_MAX;
    InvokeScheduler invokes_;
    RoutineRunner routines_;
    // Instantiate's copy, kept so that copying allocates only the copy.
    StagedCopy instantiate_;
    std::function<void()> sceneBuilder_;
    bool reloadRequested_ = false;
    int loading_ = 0;
    uint64_t nextSequence_ = 0;
    uint64_t transformChanges_ = 0;
    std::vector<std::unique_ptr<WorldSystem>> systems_;  // by system id
    std::vector<WorldSystem*> systemOrder_;                // in creation order
};

template <typename T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (const auto& o : objects_) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

template <typename S>
S& World::Get() {
    static_assert(std::is_base_of_v<WorldSystem, S>);
    const size_t id = SystemId<S>();
    if (id >= systems_.size()) systems_.resize(id + 1);
    if (!systems_[id]) {
        if constexpr (std::is_constructible_v<S, World&>)
            systems_[id] = std::make_unique<S>(*this);
        else
            systems_[id] = std::make_unique<S>();
        systemOrder_.push_back(systems_[id].get());
    }
    return static_cast<S&>(*systems_[id]);
}

// The scene operations a phone engine offers as free functions, on the current world.
inline GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false) {
    return World::Current().Instantiate(original, parent, worldPositionStays);
}
inline void Destroy(GameObject* object) { World::Current().Destroy(object); }
inline void Destroy(Component* component) { World::Current().Destroy(component); }
inline void DontDestroyOnLoad(GameObject* object) { World::Current().DontDestroyOnLoad(object); }
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace Engine
