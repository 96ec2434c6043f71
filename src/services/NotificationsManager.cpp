#include "services/NotificationsManager.h"

#include "platform/core/WorldSingleton.h"
#include "platform/io/Settings.h"
#include "platform/io/WallClock.h"
#include "services/AndroidLocalNotification.h"

namespace {

constexpr int kNotificationId = 1;

}  // namespace

void NotificationsManager::Awake() { Engine::WorldSingleton<NotificationsManager>::Claim(this); }

NotificationsManager* NotificationsManager::instance() { return Engine::WorldSingleton<NotificationsManager>::Instance(); }

void NotificationsManager::Create() {
    if (!instance()) Engine::GameObject::Create("NotificationsManager")->AddComponent<NotificationsManager>();
}

void NotificationsManager::SetNotificationAtTime(const std::string& message, FireTime fireTime) {
    // From the clock's own "now", not its whole second: in the second half of a second that would
    // make the delay round up and fire a second late.
    const int64_t delay = std::chrono::round<std::chrono::seconds>(fireTime - Engine::WallClock::UtcNow()).count();
    AndroidLocalNotification::SendNotification(kNotificationId, delay, Engine::Settings::GetString("productName", "Vorlane"),
                                               message);
}
