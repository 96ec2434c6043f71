#pragma once

#include "platform/math/Color32.h"
#include "services/NotificationExecuteMode.h"

#include <cstdint>
#include <string>

// Forwards scheduling and cancelling of local notifications to the native notification plugin, whose
// class is looked up by name on every call; without that class every call does nothing.
// Delays and timeouts are in seconds; a value too large to be passed in milliseconds is refused
// with a logged error.
class AndroidLocalNotification {
public:
    // The plugin's class, and the activity it opens when the player taps a notification.
    static inline std::string fullClassName = "com.quillfen.vorlane.notifications.LocalNotificationPlugin";
    static inline std::string mainActivityClassName = "com.quillfen.engine.PlayerActivity";

    // Green accent, sound, vibration and lights on, the big icon, inexact timing.
    static void SendNotification(int id, int64_t delay, const std::string& title, const std::string& message);
    static void SendNotification(int id, int64_t delay, const std::string& title, const std::string& message,
                                 Engine::Color32 bgColor, bool sound, bool vibrate, bool lights,
                                 const std::string& bigIcon, NotificationExecuteMode executeMode);
    static void SendRepeatingNotification(int id, int64_t delay, int64_t timeout, const std::string& title,
                                          const std::string& message, Engine::Color32 bgColor, bool sound,
                                          bool vibrate, bool lights, const std::string& bigIcon);
    static void CancelNotification(int id);
    static void CancelAllNotifications();
};
