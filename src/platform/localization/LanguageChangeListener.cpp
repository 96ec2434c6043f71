#include "platform/localization/LanguageChangeListener.h"

namespace Engine {

void LanguageChangeListener::Subscribe(std::function<void(LanguageManager&)> handler) {
    if (IsSubscribed()) return;
    id_ = LanguageManager::Instance().OnChangeLanguage.Subscribe(std::move(handler));
}

void LanguageChangeListener::Unsubscribe() {
    if (!IsSubscribed()) return;
    if (LanguageManager::HasInstance()) LanguageManager::Instance().OnChangeLanguage.Unsubscribe(id_);
    id_ = 0;
}

}  // namespace Engine
