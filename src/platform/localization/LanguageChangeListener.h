#pragma once

#include "platform/localization/LanguageManager.h"

#include <functional>

namespace Engine {

class Component;

// A component's subscription to the change-language event; it ends when that component is destroyed.
class LanguageChangeListener {
public:
    bool IsSubscribed() const { return subscription_.active(); }
    // To the current world's manager, created if need be; does nothing while subscribed.
    void Subscribe(Component& owner, std::function<void(LanguageManager&)> handler);

private:
    Subscription subscription_;
};

}  // namespace Engine
