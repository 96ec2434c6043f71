#include "platform/localization/LanguageManager.h"

#include "platform/core/World.h"
#include "platform/core/WorldSystem.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace Engine {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

// Per world, so that neither the loaded language nor the listeners outlive the game that owns them.
struct LanguageManagerHolder : WorldSystem {
    std::unique_ptr<LanguageManager> manager;
};

std::optional<Table> LoadTable(std::string_view languageCode) {
    const std::optional<std::string> text = Resources::LoadText("localization/" + std::string(languageCode));
    if (!text) return std::nullopt;  // Resources said why
    const std::optional<nlohmann::json> json = Json::Parse(*text);
    if (!json) {
        Log::Error("Localization: the \"{}\" table is not valid UTF-8 JSON", languageCode);
        return std::nullopt;
    }
    if (!json->is_object()) {
        Log::Error("Localization: the \"{}\" table is not an object of keys and texts", languageCode);
        return std::nullopt;
    }
    Table table;
    for (const auto& [key, value] : json->items()) {
        if (!value.is_string()) {
            Log::Error("Localization: key \"{}\" of the \"{}\" table has no text; skipped", key, languageCode);
            continue;
        }
        table.emplace(key, value.get<std::string>());
    }
    return table;
}

}  // namespace

LanguageManager& LanguageManager::Instance() {
    LanguageManagerHolder& holder = World::Current().Get<LanguageManagerHolder>();
    if (!holder.manager) holder.manager.reset(new LanguageManager());
    return *holder.manager;
}

bool LanguageManager::HasInstance() {
    World* world = World::CurrentOrNull();
    return world != nullptr && world->Get<LanguageManagerHolder>().manager != nullptr;
}

LanguageManager::LanguageManager() {
    if (std::optional<Table> table = LoadTable(DEFAULT_CULTURE)) {
        texts_ = std::move(*table);
        culture_ = DEFAULT_CULTURE;
    }
}

const std::vector<std::string>& LanguageManager::SupportedCultures() {
    static const std::vector<std::string> cultures{"ar", "en", "fr"};
    return cultures;
}

bool LanguageManager::IsCultureSupported(std::string_view languageCode) {
    return std::ranges::find(SupportedCultures(), languageCode) != SupportedCultures().end();
}

bool LanguageManager::ChangeLanguage(std::string_view languageCode) {
    if (!IsCultureSupported(languageCode)) {
        Log::Error("Localization: language {:?} is not supported", languageCode);
        return false;
    }
    std::optional<Table> table = LoadTable(languageCode);
    if (!table) {
        Log::Error("Localization: keeping \"{}\"; the \"{}\" table could not be loaded", culture_, languageCode);
        return false;
    }
    texts_ = std::move(*table);
    culture_ = languageCode;
    OnChangeLanguage.Invoke(*this);
    return true;
}

bool LanguageManager::HasKey(std::string_view key) const { return texts_.find(key) != texts_.end(); }

std::string LanguageManager::GetTextValue(std::string_view key) const {
    const auto it = texts_.find(key);
    if (it != texts_.end()) return it->second;
    Log::Error("Localization: no text for key {:?} in \"{}\"", key, culture_);
    return std::string(key);
}

bool LanguageManager::IsRightToLeft() const {
    const auto it = texts_.find(ORIENTATION_KEY);
    return it != texts_.end() && it->second == "RTL";
}

}  // namespace Engine
