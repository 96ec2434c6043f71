#pragma once

#include "platform/core/Component.h"

#include <chrono>
#include <string>

// The local-notification service the gift manager makes sure of at start-up.
class NotificationsManager : public Engine::Component {
public:
    using FireTime = std::chrono::system_clock::time_point;

    void Awake() override;

    // The live service of the current world; null when there is none.
    static NotificationsManager* instance();

    // Makes the "NotificationsManager" object with its service, unless one is live.
    static void Create();

    // Notification 1 at `fireTime`, titled with the game's display name, through the plugin's defaults.
    static void SetNotificationAtTime(const std::string& message, FireTime fireTime);
    // This platform has nothing to clear and no iOS scheduler; both are kept for callers of either.
    static void ClearAllNotifications() {}
    static void ScheduleNotificationForiOSWithMessage(const std::string&, FireTime) {}

    ENGINE_FIELDS(NotificationsManager, Engine::Component);
};
