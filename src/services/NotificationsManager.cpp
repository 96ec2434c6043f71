#include "services/NotificationsManager.h"

#include "platform/core/World.h"
#include "platform/core/WorldSystem.h"
#include "platform/io/Settings.h"
#include "platform/io/WallClock.h"
#include "services/AndroidLocalNotification.h"

namespace {

constexpr int kNotificationId = 1;

struct NotificationsState : Engine::WorldSystem {
    Engine::Ref<NotificationsManager> instance;
};

NotificationsState& State() { return Engine::World::Current().Get<NotificationsState>(); }

}  // namespace

NotificationsManager* NotificationsManager::instance() { return State().instance.get(); }

void NotificationsManager::Create() {
    if (instance()) return;
    State().instance = Engine::GameObject::Create("NotificationsManager")->AddComponent<NotificationsManager>();
}

void NotificationsManager::SetNotificationAtTime(const std::string& message, FireTime fireTime) {
    // From the clock's own "now", not its whole second: in the second half of a second that would
    // make the delay round up and fire a second late.
    const int64_t delay = std::chrono::round<std::chrono::seconds>(fireTime - Engine::WallClock::UtcNow()).count();
    AndroidLocalNotification::SendNotification(kNotificationId, delay, Engine::Settings::GetString("productName", "Vorlane"),
                                               message);
}
