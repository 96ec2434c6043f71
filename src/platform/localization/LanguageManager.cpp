/*
 * Keeps one language's texts loaded beside a fallback table and answers lookups from the first,
 * then the second. The constructor fills the fallback, which stays the same from then on;
 * ChangeLanguage replaces only the loaded texts and the culture code, then tells the listeners.
 * Lookups go through Find, which also remembers the keys it has already warned about. The manager
 * hangs on the current world, so another world gets its own.
 */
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
    // Null until Instance() is first called in this world.
    std::unique_ptr<LanguageManager> manager;
};

// A table that cannot be read as a whole gives nullopt, while a value that is not a string costs
// only its own key.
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
    // The constructor is private, so std::make_unique could not call it.
    if (!holder.manager) holder.manager.reset(new LanguageManager());
    return *holder.manager;
}

// Looks at the pointer instead of calling Instance(), which would load a table as a side effect.
bool LanguageManager::HasInstance() {
    World* world = World::CurrentOrNull();
    return world != nullptr && world->Get<LanguageManagerHolder>().manager != nullptr;
}

LanguageManager::LanguageManager() {
    if (std::optional<Table> table = LoadTable(DEFAULT_CULTURE)) {
        // Copied here and moved into fallback_ below; moving first would leave nothing to copy.
        texts_ = *table;
        culture_ = DEFAULT_CULTURE;
        fallback_ = std::move(*table);
        fallbackCulture_ = DEFAULT_CULTURE;
        return;
    }
    // A damaged installation: any language reads better than the keys; French first, in the same
    // script and direction as English.
    for (const std::string_view other : {"fr", "ar"}) {
        // On this path texts_ and culture_ stay empty, so Find answers from fallback_ until
        // ChangeLanguage succeeds.
        if (std::optional<Table> table = LoadTable(other)) {
            fallback_ = std::move(*table);
            fallbackCulture_ = other;
            Log::Error("Localization: the \"{}\" table could not be loaded; texts come from the \"{}\" table",
                       DEFAULT_CULTURE, other);
            return;
        }
    }
}

const std::vector<std::string>& LanguageManager::SupportedCultures() {
    static const std::vector<std::string> cultures{"ar", "en", "fr"};
    return cultures;
}

bool LanguageManager::IsCultureSupported(std::string_view languageCode) {
    const std::vector<std::string>& cultures = SupportedCultures();
    return std::find(cultures.begin(), cultures.end(), languageCode) != cultures.end();
}

bool LanguageManager::ChangeLanguage(std::string_view languageCode) {
    if (!IsCultureSupported(languageCode)) {
        Log::Error("Localization: language {:?} is not supported", languageCode);
        return false;
    }
    // Loaded into a local first, so a failure leaves the current texts and code untouched.
    std::optional<Table> table = LoadTable(languageCode);
    if (!table) {
        Log::Error("Localization: keeping \"{}\"; the \"{}\" table could not be loaded", culture_, languageCode);
        return false;
    }
    texts_ = std::move(*table);
    culture_ = languageCode;
    // Raised last, so that handlers asking for texts already get the new language.
    OnChangeLanguage.Invoke(*this);
    return true;
}

// The pointer leads into one of the tables; one into texts_ must not be kept across
// ChangeLanguage, which replaces that table.
const std::string* LanguageManager::Find(std::string_view key) const {
    if (const auto it = texts_.find(key); it != texts_.end()) return &it->second;
    const auto it = fallback_.find(key);
    if (it == fallback_.end()) return nullptr;
    // Without a loaded table every text is a fallback, as the constructor said.
    if (!culture_.empty() && !reportedFallbacks_.contains(key)) {
        // The set is not cleared on a language change, so a key reported for French is not
        // reported again for Arabic.
        reportedFallbacks_.emplace(key);
        Log::Warning("Localization: no text for key {:?} in \"{}\"; the \"{}\" text is shown", key, culture_,
                     fallbackCulture_);
    }
    return &it->second;
}

// Searches the tables directly rather than through Find, so a mere question logs no fallback
// warning.
bool LanguageManager::HasKey(std::string_view key) const {
    return texts_.contains(key) || fallback_.contains(key);
}

std::string LanguageManager::GetTextValue(std::string_view key) const {
    if (const std::string* text = Find(key)) return *text;
    Log::Error("Localization: no text for key {:?} in \"{}\"", key, culture_);
    return std::string(key);
}

bool LanguageManager::IsRightToLeft() const {
    // A loaded table without this key takes the fallback's direction; with the key in neither
    // table the answer is left-to-right.
    const std::string* orientation = Find(ORIENTATION_KEY);
    return orientation != nullptr && *orientation == "RTL";
}

}  // namespace Engine
