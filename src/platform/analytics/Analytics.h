#pragma once

#include "platform/analytics/DependencyStatus.h"

#include <functional>
#include <string_view>

namespace Engine {

// The analytics and crash-reporting service, as the game sees it. The desktop implementation keeps
// events as JSON lines in analytics.jsonl in the data directory.
class Analytics {
public:
    // Checks that the service can run; `onDone` is called on the main thread in a later frame.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone);
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static void SetCrashReportCollectionEnabled(bool enabled);
    // The service's default application object: true once the service is ready to take events.
    static bool DefaultInstance();
    // An event with a name and no parameters. Events logged before collection is enabled are kept
    // and written once it is.
    static void LogEvent(std::string_view name);
};

}  // namespace Engine
