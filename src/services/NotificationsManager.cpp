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
    using namespace std::chrono;
    const sys_seconds now{seconds(Engine::WallClock::UtcNowSeconds())};
    const int64_t delay = round<seconds>(fireTime - now).count();
    AndroidLocalNotification::SendNotification(kNotificationId, delay, Engine::Settings::GetString("productName", "Vorlane"),
                                               message);
}
