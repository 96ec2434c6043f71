#include "consent/ThreadDispatcher.h"

#include "platform/core/ConcurrentQueue.h"
#include "platform/core/World.h"

namespace PellumiStudio::PellumiLibs::Utilities {
namespace {

// One queue for the process, as any thread must reach it without knowing the running world.
Engine::ConcurrentQueue<ThreadDispatcher::Callback>& s_invokeQueue() {
    static Engine::ConcurrentQueue<ThreadDispatcher::Callback> queue;
    return queue;
}

struct DispatcherState : Engine::WorldSystem {
    Engine::Ref<ThreadDispatcher> instance;
};

}  // namespace

void ThreadDispatcher::Awake() {
    DispatcherState& state = Engine::World::Current().Get<DispatcherState>();
    if (state.instance && state.instance.get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    state.instance = this;
    Engine::DontDestroyOnLoad(gameObject());
    // Left by an earlier run whose SDK answered after that run's dispatcher was gone.
    s_invokeQueue().Clear();
}

void ThreadDispatcher::Update() {
    Engine::ConcurrentQueue<Callback>& queue = s_invokeQueue();
    Callback action;
    while (!queue.IsEmpty()) {
        if (!queue.TryDequeue(action)) continue;
        if (action) action();
        action = nullptr;
    }
}

void ThreadDispatcher::OnDestroy() {
    DispatcherState& state = Engine::World::Current().Get<DispatcherState>();
    if (state.instance.get() != this) return;
    state.instance = nullptr;
    // The run is over: what is left would otherwise run in the next run's world.
    s_invokeQueue().Clear();
}

void ThreadDispatcher::AddAction(Callback action) { s_invokeQueue().Enqueue(std::move(action)); }

ThreadDispatcher* ThreadDispatcher::s_instance() {
    Engine::World* world = Engine::World::CurrentOrNull();
    return world ? world->Get<DispatcherState>().instance.get() : nullptr;
}

ThreadDispatcher* ThreadDispatcher::CreateOnStartup() {
    if (ThreadDispatcher* existing = s_instance()) return existing;
    return Engine::GameObject::Create("ThreadDispatcher")->AddComponent<ThreadDispatcher>();
}

}  // namespace PellumiStudio::PellumiLibs::Utilities
