#pragma once

#include "platform/localization/LanguageManager.h"

#include <functional>

namespace Engine {

// A component's subscription to the change-language event. A copy starts unsubscribed: a component
// copied by Instantiate subscribes on its own and can never remove its original's handler.
class LanguageChangeListener {
public:
    LanguageChangeListener() = default;
    LanguageChangeListener(const LanguageChangeListener&) {}
    LanguageChangeListener& operator=(const LanguageChangeListener&) { return *this; }

    bool IsSubscribed() const { return id_ != 0; }
    // To the current world's manager, created if need be; does nothing while subscribed.
    void Subscribe(std::function<void(LanguageManager&)> handler);
    // Leaves the event only if the manager still exists; never creates one.
    void Unsubscribe();

private:
    Event<LanguageManager&>::Id id_ = 0;
};

}  // namespace Engine
