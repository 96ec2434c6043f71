#include "tween/SimpleTweener.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/core/WorldSingleton.h"
#include "platform/io/Log.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace Quillfen::SimpleTween {

SimpleTweener* SimpleTweener::instance() { return Engine::WorldSingleton<SimpleTweener>::Instance(); }

SimpleTweener* SimpleTweener::LiveScheduler(bool create) {
    if (!Engine::World::CurrentOrNull()) {
        if (create) Engine::Log::Error("A tween was added with no world running");
        return nullptr;
    }
    if (SimpleTweener* scheduler = instance()) return scheduler;
    if (!create) return nullptr;
    SimpleTweener* scheduler = Engine::GameObject::Create("TweenHandler")->AddComponent<SimpleTweener>();
    // At once, not from a creation hook: while a scene is being built, hooks wait for the build's end.
    Engine::WorldSingleton<SimpleTweener>::Claim(scheduler);
    return scheduler;
}

void SimpleTweener::LogUnsupported(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    Engine::Log::Error("Tween type not supported " + name);
}

bool SimpleTweener::Accepts(bool hasGetter, bool hasSetter) {
    if (hasGetter && hasSetter) return true;
    Engine::Log::Error("A tween needs both a getter and a setter");
    return false;
}

void SimpleTweener::RemoveTween(const std::shared_ptr<Tween>& tween) {
    if (!tween) return;
    if (SimpleTweener* scheduler = LiveScheduler(false)) scheduler->Remove(tween.get());
}

void SimpleTweener::Remove(const Tween* tween) {
    const auto it = std::find_if(tweens.begin(), tweens.end(), [tween](const auto& p) { return p.get() == tween; });
    if (it == tweens.end()) return;
    const size_t index = static_cast<size_t>(it - tweens.begin());
    if (pass_ != kNoPass) {
        if (index == pass_) {
            // Still running its own step: the pass drops it once the step is over.
            passTweenRemoved_ = true;
            return;
        }
        if (index < pass_) --pass_;
    }
    tweens.erase(it);
}

void SimpleTweener::Update() {
    const float dt = Engine::Time::deltaTime();
    // The count is read on every step, so tweens added by callbacks run in this same pass.
    for (pass_ = 0; pass_ < tweens.size();) {
        passTweenRemoved_ = false;
        Tween& tween = *tweens[pass_];
        tween.Update(dt);
        // A tween that its own setter removed is stopped, not completed.
        const bool completed = !passTweenRemoved_ && tween.t >= 1;
        if (completed && tween.callback) tween.callback();
        if (completed || passTweenRemoved_)
            tweens.erase(tweens.begin() + static_cast<std::ptrdiff_t>(pass_));
        else
            ++pass_;
    }
    pass_ = kNoPass;
    activeTweens = static_cast<int32_t>(tweens.size());
}

}  // namespace Quillfen::SimpleTween
