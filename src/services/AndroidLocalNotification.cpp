/*
 * Turns each request into one static call, made by name, on the plugin class found for the current
 * world. The short SendNotification fills in defaults and goes through the long one; both senders
 * look the class up, convert seconds to milliseconds and pass a positional argument list. The two
 * class names are read again on every call, so a change to them affects later calls only.
 */
#include "services/AndroidLocalNotification.h"

#include "platform/io/Log.h"
#include "services/PluginRegistry.h"

#include <limits>
#include <memory>
#include <optional>

namespace {

constexpr const char* kSmallIcon = "notify_icon_small";
constexpr const char* kBigIcon = "notify_icon_big";
constexpr Engine::Color32 kGreen{0, 255, 0, 255};

// The plugin's argument type has no bool, so switches travel as 1 or 0.
int32_t Flag(bool value) { return value ? 1 : 0; }

// Packs the channels as 0xRRGGBB and drops alpha: kGreen gives 255 * 256 = 65280.
int32_t ColorInt(Engine::Color32 c) { return c.r * 65536 + c.g * 256 + c.b; }

std::optional<int64_t> Milliseconds(int64_t seconds, const char* what) {
    // Checked before multiplying, because signed overflow is undefined. Negative values within the
    // limit pass: -5 becomes -5000.
    constexpr int64_t limit = std::numeric_limits<int64_t>::max() / 1000;
    if (seconds > limit || seconds < -limit) {
        Engine::Log::Error("Notification {} of {} s is out of range; not scheduled", what, seconds);
        return std::nullopt;
    }
    return seconds * 1000;
}

}  // namespace

void AndroidLocalNotification::SendNotification(int id, int64_t delay, const std::string& title,
                                                const std::string& message) {
    SendNotification(id, delay, title, message, kGreen, true, true, true, kBigIcon, NotificationExecuteMode::Inexact);
}

void AndroidLocalNotification::SendNotification(int id, int64_t delay, const std::string& title,
                                                const std::string& message, Engine::Color32 bgColor, bool sound,
                                                bool vibrate, bool lights, const std::string& bigIcon,
                                                NotificationExecuteMode executeMode) {
    const std::shared_ptr<PluginClass> plugin = PluginRegistry::FindClass(fullClassName);
    if (!plugin) return;
    const std::optional<int64_t> delayMs = Milliseconds(delay, "delay");
    if (!delayMs) return;
    // Arguments are matched by position, and the message fills two neighbouring slots. Swapping
    // two strings or two flags would still compile. The delay stays 64-bit, so it travels as a
    // long.
    plugin->CallStatic("SetNotification",
                       {int32_t{id}, *delayMs, title, message, message, Flag(sound), Flag(vibrate), Flag(lights),
                        bigIcon, std::string(kSmallIcon), ColorInt(bgColor), static_cast<int32_t>(executeMode),
                        mainActivityClassName});
}

void AndroidLocalNotification::SendRepeatingNotification(int id, int64_t delay, int64_t timeout,
                                                         const std::string& title, const std::string& message,
                                                         Engine::Color32 bgColor, bool sound, bool vibrate,
                                                         bool lights, const std::string& bigIcon) {
    const std::shared_ptr<PluginClass> plugin = PluginRegistry::FindClass(fullClassName);
    if (!plugin) return;
    // Both values are converted before either is tested, so each one out of range gets its own log
    // line.
    const std::optional<int64_t> delayMs = Milliseconds(delay, "delay");
    const std::optional<int64_t> timeoutMs = Milliseconds(timeout, "repeat interval");
    if (!delayMs || !timeoutMs) return;
    // Not the one-shot list: the interval sits between the texts and the flags, and there is no
    // execute mode.
    plugin->CallStatic("SetRepeatingNotification",
                       {int32_t{id}, *delayMs, title, message, message, *timeoutMs, Flag(sound), Flag(vibrate),
                        Flag(lights), bigIcon, std::string(kSmallIcon), ColorInt(bgColor), mainActivityClassName});
}

void AndroidLocalNotification::CancelNotification(int id) {
    if (const std::shared_ptr<PluginClass> plugin = PluginRegistry::FindClass(fullClassName))
        plugin->CallStatic("CancelNotification", {int32_t{id}});
}

void AndroidLocalNotification::CancelAllNotifications() {
    if (const std::shared_ptr<PluginClass> plugin = PluginRegistry::FindClass(fullClassName))
        plugin->CallStatic("CancelAll", {});
}
