/*
 * Subscribes a handler to the language manager's change event once at a time, and ties the
 * subscription to the owning component.
 */
#include "platform/localization/LanguageChangeListener.h"

#include "platform/core/Component.h"

namespace Engine {

void LanguageChangeListener::Subscribe(Component& owner, std::function<void(LanguageManager&)> handler) {
    if (IsSubscribed()) return;
    subscription_ = LanguageManager::Instance().OnChangeLanguage.Subscribe(std::move(handler));
    owner.EndOnDestroy(subscription_);
}

}  // namespace Engine
