/*
 * Keeps a list of enabled handlers for each world and gives a back press to the newest one only.
 */
#include "platform/ui/BackKeyHandler.h"

#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/core/WorldSystem.h"

#include <vector>

namespace Engine {
namespace {

struct BackKeyHandlers : WorldSystem {
    std::vector<Ref<BackKeyHandler>> enabled;  // in the order they were enabled
};

BackKeyHandlers& Handlers() { return World::Current().Get<BackKeyHandlers>(); }

}  // namespace

void BackKeyHandler::OnEnable() { Handlers().enabled.emplace_back(this); }

void BackKeyHandler::OnDisable() {
    // Also sweeps out references whose handler is gone.
    std::erase_if(Handlers().enabled, [this](const Ref<BackKeyHandler>& h) { return !h || h.get() == this; });
}

bool BackKeyHandler::Consume() {
    auto& enabled = Handlers().enabled;
    // Dead references go first, so that back() is a live handler.
    std::erase_if(enabled, [](const Ref<BackKeyHandler>& h) { return !h; });
    if (enabled.empty()) return false;
    // A copy: the action may destroy the handler's object.
    const std::function<void()> action = enabled.back()->onBack;
    // A handler without an action still uses up the key.
    if (action) action();
    return true;
}

}  // namespace Engine
