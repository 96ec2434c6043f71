// CallbackThread on the web build's single thread: its jobs go to the main-thread pump.
#include "platform/sdk/CallbackThread.h"

#include "platform/web/MainThreadPump.h"

namespace Engine {

struct CallbackThread::State {};

CallbackThread::CallbackThread() : state_(std::make_shared<State>()) {}

CallbackThread::~CallbackThread() { MainThreadPump::Drop(state_.get()); }

void CallbackThread::Post(std::function<void()> job, std::chrono::milliseconds delay) {
    MainThreadPump::Post(state_.get(), std::move(job), delay);
}

}  // namespace Engine
