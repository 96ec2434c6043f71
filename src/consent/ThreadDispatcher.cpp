#include "consent/ThreadDispatcher.h"

#include "platform/core/ConcurrentQueue.h"
#include "platform/core/World.h"
#include "platform/core/WorldSingleton.h"

namespace PellumiStudio::PellumiLibs::Utilities {
namespace {

// One queue for the process, as any thread must reach it without knowing the running world.
Engine::ConcurrentQueue<ThreadDispatcher::Callback>& s_invokeQueue() {
    static Engine::ConcurrentQueue<ThreadDispatcher::Callback> queue;
    return queue;
}

}  // namespace

void ThreadDispatcher::Awake() {
    if (!Engine::WorldSingleton<ThreadDispatcher>::Claim(this, {.survivesSceneLoads = true})) return;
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
    if (s_instance() != this) return;
    // The run is over: what is left would otherwise run in the next run's world.
    s_invokeQueue().Clear();
}

void ThreadDispatcher::AddAction(Callback action) { s_invokeQueue().Enqueue(std::move(action)); }

ThreadDispatcher* ThreadDispatcher::s_instance() { return Engine::WorldSingleton<ThreadDispatcher>::Instance(); }

ThreadDispatcher* ThreadDispatcher::CreateOnStartup() {
    if (ThreadDispatcher* existing = s_instance()) return existing;
    return Engine::GameObject::Create("ThreadDispatcher")->AddComponent<ThreadDispatcher>();
}

}  // namespace PellumiStudio::PellumiLibs::Utilities
