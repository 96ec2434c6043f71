/*
 * Registers a plugin under the name AndroidLocalNotification looks up, so that class's calls end
 * in Record, which logs them as text and then stores them. The name is read once, in Install;
 * changing it afterwards leaves this plugin under the old one.
 */
#include "services/DesktopNotificationPlugin.h"

#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "services/AndroidLocalNotification.h"
#include "services/PluginRegistry.h"

#include <fmt/format.h>

#include <type_traits>
#include <variant>

namespace {

std::string Describe(const PluginArgs& args) {
    std::string out;
    for (const PluginArg& arg : args) {
        if (!out.empty()) out += ", ";
        std::visit(
            [&out](const auto& value) {
                // Quotes tell the string "1" from the number 1, and keep an empty string visible
                // so the separator test above still works.
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>)
                    out += fmt::format("\"{}\"", value);
                else
                    out += fmt::format("{}", value);
            },
            arg);
    }
    return out;
}

}  // namespace

DesktopNotificationPlugin::DesktopNotificationPlugin(std::string className) : PluginClass(std::move(className)) {
    // Capturing this is sound because the handlers are stored in the plugin itself, which cannot
    // be copied.
    for (const char* method : {"SetNotification", "SetRepeatingNotification", "CancelNotification", "CancelAll"})
        AddStaticMethod(method, [this, name = std::string(method)](const PluginArgs& args) { Record(name, args); });
}

std::shared_ptr<DesktopNotificationPlugin> DesktopNotificationPlugin::Install() {
    auto plugin = std::make_shared<DesktopNotificationPlugin>(AndroidLocalNotification::fullClassName);
    Engine::World::Current().Get<PluginRegistry>().Register(plugin);
    return plugin;
}

void DesktopNotificationPlugin::Record(const std::string& method, const PluginArgs& args) {
    Engine::Log::Info("Notification plugin: {}({})", method, Describe(args));
    calls_.push_back({method, args});
}
