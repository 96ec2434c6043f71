#include "consent/PellumiGdprUtilities.h"

#include "platform/core/World.h"
#include "platform/io/Http.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Settings.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace PellumiStudio::PellumiLibs::GDPR {
namespace {

constexpr int kDefaultTimeoutMs = 2500;
constexpr long kConnectTimeoutMs = 1500;
constexpr size_t kMaxAnswerBytes = 64 * 1024;

// A lookup under way in the browser and who waits for its answer.
struct PendingLookup {
    std::vector<PellumiGdprUtilities::RegionCallback> waiters;
};

struct RegionState : Engine::WorldSystem {
    std::optional<bool> _isCustomGdprRegion;
    // Owned here, so an answer that arrives after the world ended finds it gone.
    std::shared_ptr<PendingLookup> pending;
};

RegionState& State() { return Engine::World::Current().Get<RegionState>(); }

// Where the lookup blocks, it must never wait without a limit; in the browser the same limits give
// the same outcomes.
Engine::HttpOptions LookupOptions() {
    const long total = std::max(1, Engine::Settings::GetInt("geolocationTimeoutMs", kDefaultTimeoutMs));
    Engine::HttpOptions options;
    options.totalTimeoutMs = total;
    options.connectTimeoutMs = std::min(total, kConnectTimeoutMs);
    options.maxBytes = kMaxAnswerBytes;
    return options;
}

// The cached answer, else the stored one (then cached); empty when neither exists.
std::optional<bool> Known(RegionState& state) {
    if (!state._isCustomGdprRegion) {
        const int stored = Engine::PlayerPrefs::GetInt(PellumiGdprUtilities::IsCustomGdprRegionKey, -1);
        if (stored != -1) state._isCustomGdprRegion = stored == 1;
    }
    return state._isCustomGdprRegion;
}

// The lookup's outcome, cached for the run and stored only when the service gave an answer.
bool Resolve(RegionState& state, const Engine::HttpResponse& response) {
    std::optional<PellumiGdprUtilities::IPInfo> info;
    if (response.ok) info = PellumiGdprUtilities::IPInfo::FromJson(response.body);
    if (!info) {
        Engine::Log::Error("Exception : {}", response.ok ? "the geolocation answer is not JSON" : response.error);
        state._isCustomGdprRegion = false;  // for this run only: nothing is stored, so the next start asks again
        return false;
    }
    const bool custom = PellumiGdprUtilities::IsCustomRegion(*info);
    state._isCustomGdprRegion = custom;
    Engine::PlayerPrefs::SetInt(PellumiGdprUtilities::IsCustomGdprRegionKey, custom ? 1 : 0);
    Engine::PlayerPrefs::Save();
    return custom;
}

// The browser's lookup, started unless one is under way; its answer comes in a later frame.
PendingLookup& StartLookup(RegionState& state) {
    if (state.pending) return *state.pending;
    state.pending = std::make_shared<PendingLookup>();
    Engine::Http::Get(Engine::Settings::GetString("geolocationUrl"), LookupOptions(),
                      [owner = &state, weak = std::weak_ptr(state.pending)](const Engine::HttpResponse& response) {
                          const std::shared_ptr<PendingLookup> lookup = weak.lock();
                          if (!lookup) return;  // the world that asked has ended
                          owner->pending.reset();
                          const bool custom = Resolve(*owner, response);
                          for (const auto& onKnown : lookup->waiters)
                              if (onKnown) onKnown(custom);
                      });
    return *state.pending;
}

}  // namespace

std::optional<PellumiGdprUtilities::IPInfo> PellumiGdprUtilities::IPInfo::FromJson(const std::string& text) {
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    IPInfo info;
    Engine::JsonRead(parsed, "country", info.country);
    Engine::JsonRead(parsed, "region", info.region);
    return info;
}

bool PellumiGdprUtilities::IsCustomRegion(const IPInfo& info) {
    return info.country == "US" && (info.region == "California" || info.region == "Virginia");
}

bool PellumiGdprUtilities::IsCustomGdprRegion() {
    RegionState& state = State();
    if (const std::optional<bool> known = Known(state)) return *known;
    if (!Engine::Http::CanBlock()) {
        StartLookup(state);
        return false;  // not cached: the answer decides once it comes
    }
    return Resolve(state, Engine::Http::GetBlocking(Engine::Settings::GetString("geolocationUrl"), LookupOptions()));
}

void PellumiGdprUtilities::WhenCustomGdprRegionKnown(RegionCallback onKnown) {
    RegionState& state = State();
    if (!Known(state) && !Engine::Http::CanBlock()) {
        StartLookup(state).waiters.push_back(std::move(onKnown));
        return;
    }
    const bool custom = IsCustomGdprRegion();
    if (onKnown) onKnown(custom);
}

}  // namespace PellumiStudio::PellumiLibs::GDPR
