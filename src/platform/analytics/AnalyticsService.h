#pragma once

#include "platform/analytics/DependencyStatus.h"
#include "platform/core/WorldSystem.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

// The world's analytics service: completes the start-up check on the next frame and appends every
// event, once collection is on, as one JSON line to analytics.jsonl in the data directory.
class AnalyticsService : public WorldSystem {
public:
    static constexpr size_t kMaxQueued = 256;  // events kept while collection is off

    void BeginFrame() override;

    void CheckDependencies(std::function<void(DependencyStatus)> onDone);
    void SetCollectionEnabled(bool enabled);
    void SetCrashReportsEnabled(bool enabled) { crashReports_ = enabled; }
    bool collectionEnabled() const { return collection_; }
    bool crashReportsEnabled() const { return crashReports_; }
    bool ready() const { return checked_; }
    void LogEvent(std::string_view name);

    static std::filesystem::path EventsFile();

private:
    void Append(const std::string& name) const;

    std::vector<std::function<void(DependencyStatus)>> pendingChecks_;
    std::vector<std::string> queued_;
    bool collection_ = false;
    bool crashReports_ = false;
    bool checked_ = false;
};

}  // namespace Engine
