/*
 * Forwards each call to the analytics service held by the current world, looking it up afresh
 * every time so that no pointer outlives its world.
 */
#include "platform/analytics/Analytics.h"

#include "platform/analytics/AnalyticsService.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"

namespace Engine {
namespace {

// Null when no world is running, which each caller has to check.
AnalyticsService* Service() {
    World* world = World::CurrentOrNull();
    return world ? &world->Get<AnalyticsService>() : nullptr;
}

}  // namespace

void Analytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) {
    // Without a world `onDone` is dropped uncalled, so callers must not depend on it to continue.
    if (AnalyticsService* s = Service()) s->CheckDependencies(std::move(onDone));
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
    if (AnalyticsService* s = Service()) s->SetCollectionEnabled(enabled);
}

void Analytics::SetCrashReportCollectionEnabled(bool enabled) {
    if (AnalyticsService* s = Service()) s->SetCrashReportsEnabled(enabled);
}

bool Analytics::DefaultInstance() {
    const AnalyticsService* s = Service();
    return s && s->ready();
}

void Analytics::LogEvent(std::string_view name) {
    if (AnalyticsService* s = Service())
        s->LogEvent(name);
    else
        Log::Warning("Analytics event \"{}\" dropped: no world is running", name);
}

}  // namespace Engine
