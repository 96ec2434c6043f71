/*
 * Events go straight to an append-only file of JSON lines while collection is on. Until then their
 * names wait in a bounded queue, which switching collection on writes out in order. Dependency
 * checks are answered from the frame loop, not from the call that asks.
 */
#include "platform/analytics/AnalyticsService.h"

#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/io/WallClock.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace Engine {

std::filesystem::path AnalyticsService::EventsFile() { return Paths::DataDirectory() / "analytics.jsonl"; }

void AnalyticsService::CheckDependencies(std::function<void(DependencyStatus)> onDone) {
    pendingChecks_.push_back(std::move(onDone));
}

void AnalyticsService::BeginFrame() {
    if (pendingChecks_.empty()) return;
    std::vector<std::function<void(DependencyStatus)>> checks;
    // Swapped out first, so a callback that asks for another check adds to the emptied member and
    // is answered next frame, without disturbing this loop.
    checks.swap(pendingChecks_);
    checked_ = true;  // the desktop service needs nothing further
    for (auto& onDone : checks)
        if (onDone) onDone(DependencyStatus::Available);
}

void AnalyticsService::SetCollectionEnabled(bool enabled) {
    collection_ = enabled;
    if (!collection_) return;
    // Append stamps the time of writing, so queued events carry the moment collection came on.
    for (const std::string& name : queued_) Append(name);
    queued_.clear();
}

void AnalyticsService::LogEvent(std::string_view name) {
    if (collection_) {
        Append(std::string(name));
    } else if (queued_.size() < kMaxQueued) {
        queued_.emplace_back(name);
    }
}

void AnalyticsService::Append(const std::string& name) const {
    const nlohmann::json line = {{"time", WallClock::UtcNowSeconds()}, {"event", name}};
    std::ofstream out(EventsFile(), std::ios::app);
    out << line.dump() << '\n';
    out.flush();
    if (!out) Log::Error("Analytics: could not append to {}", EventsFile().string());
}

}  // namespace Engine
