#pragma once

#include <chrono>
#include <functional>

namespace Engine {

// The web build has one thread: what runs on a background thread on the desktop is queued here
// and run, once due, from the frame loop (Http::Poll), in the order it was posted.
class MainThreadPump {
public:
    using Token = const void*;  // who posted, so its jobs can be dropped with it

    static void Post(Token owner, std::function<void()> job, std::chrono::milliseconds delay);
    static void Drop(Token owner);
    // Runs every job that is due; jobs posted meanwhile wait for the next call.
    static void Run();
};

}  // namespace Engine
