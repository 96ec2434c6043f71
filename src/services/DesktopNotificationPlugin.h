#pragma once

#include "services/PluginClass.h"

#include <memory>
#include <string>
#include <vector>

// The desktop's notification plugin: there is no notification tray to post to, so it keeps every
// scheduling and cancelling call it receives, in order, and logs each one.
class DesktopNotificationPlugin : public PluginClass {
public:
    struct Call {
        std::string method;
        PluginArgs args;
    };

    explicit DesktopNotificationPlugin(std::string className);

    // Makes a plugin under AndroidLocalNotification's class name in the current world's registry.
    static std::shared_ptr<DesktopNotificationPlugin> Install();

    const std::vector<Call>& calls() const { return calls_; }

private:
    void Record(const std::string& method, const PluginArgs& args);

    std::vector<Call> calls_;
};
