#pragma once

#include "platform/core/Component.h"

#include <functional>

namespace PellumiStudio::PellumiLibs::Utilities {

// Runs actions handed over from other threads on the main thread: every frame it empties the queue,
// actions added meanwhile included. One persistent instance per run; a duplicate destroys its object.
// Actions belong to the run whose dispatcher runs them: those queued before the run's dispatcher
// exists, or after it is gone, are dropped, so an action never reaches another run's objects.
class ThreadDispatcher : public Engine::Component {
public:
    using Callback = std::function<void()>;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Any thread. The action runs on the main thread at the next frame.
    static void AddAction(Callback action);

    // The dispatcher of the current world, or null.
    static ThreadDispatcher* s_instance();
    // Creates the "ThreadDispatcher" object unless the current world has a dispatcher (once per
    // application run, after the first scene has loaded).
    static ThreadDispatcher* CreateOnStartup();

    ENGINE_FIELDS(ThreadDispatcher, Engine::Component);
};

}  // namespace PellumiStudio::PellumiLibs::Utilities
