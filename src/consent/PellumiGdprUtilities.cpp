#include "consent/PellumiGdprUtilities.h"

#include "platform/core/World.h"
#include "platform/io/Http.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Settings.h"

#include <algorithm>

namespace PellumiStudio::PellumiLibs::GDPR {
namespace {

constexpr int kDefaultTimeoutMs = 2500;
constexpr long kConnectTimeoutMs = 1500;
constexpr size_t kMaxAnswerBytes = 64 * 1024;

struct RegionState : Engine::WorldSystem {
    std::optional<bool> _isCustomGdprRegion;
};

// The lookup blocks the thread that asks, so it must never wait without a limit.
Engine::HttpOptions LookupOptions() {
    const long total = std::max(1, Engine::Settings::GetInt("geolocationTimeoutMs", kDefaultTimeoutMs));
    Engine::HttpOptions options;
    options.totalTimeoutMs = total;
    options.connectTimeoutMs = std::min(total, kConnectTimeoutMs);
    options.maxBytes = kMaxAnswerBytes;
    return options;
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
    std::optional<bool>& cache = Engine::World::Current().Get<RegionState>()._isCustomGdprRegion;
    if (cache) return *cache;

    const int stored = Engine::PlayerPrefs::GetInt(IsCustomGdprRegionKey, -1);
    if (stored != -1) {
        cache = stored == 1;
        return *cache;
    }

    const Engine::HttpResponse response =
        Engine::Http::GetBlocking(Engine::Settings::GetString("geolocationUrl"), LookupOptions());
    std::optional<IPInfo> info;
    if (response.ok) info = IPInfo::FromJson(response.body);
    if (!info) {
        Engine::Log::Error("Exception : {}", response.ok ? "the geolocation answer is not JSON" : response.error);
        cache = false;  // for this run only: nothing is stored, so the next start asks again
        return false;
    }

    cache = IsCustomRegion(*info);
    Engine::PlayerPrefs::SetInt(IsCustomGdprRegionKey, *cache ? 1 : 0);
    Engine::PlayerPrefs::Save();
    return *cache;
}

}  // namespace PellumiStudio::PellumiLibs::GDPR
