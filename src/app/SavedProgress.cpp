/*
 * Gathers the player's progress from the managers and the stored preferences, and converts it to
 * and from one line of text. FormatLine and ParseLine must agree on the names, their order and the
 * single spaces between them, since ParseLine reads the fields strictly in turn through Take.
 */
#include "app/SavedProgress.h"

#include "flow/GameManager.h"
#include "platform/io/FloatText.h"
#include "platform/io/PlayerPrefs.h"
#include "progression/GemsManager.h"
#include "progression/ProgressManager.h"
#include "progression/UpgradesManager.h"

#include <fmt/format.h>

#include <charconv>
#include <type_traits>

namespace Headless {
namespace {

// Reads "<name> <number> " off the front of `text`.
template <typename T>
bool Take(std::string_view& text, std::string_view name, T& value) {
    // The space after the name is required, so that "coins" does not match the start of
    // "coinsLevel".
    if (text.substr(0, name.size()) != name || text.size() <= name.size() || text[name.size()] != ' ') return false;
    text.remove_prefix(name.size() + 1);
    const char* end = text.data() + text.size();
    std::from_chars_result read{};
    if constexpr (std::is_floating_point_v<T>)
        read = Engine::FloatText::Parse(text.data(), end, value);
    else
        read = std::from_chars(text.data(), end, value);
    const auto [next, error] = read;
    if (error != std::errc() || next == text.data()) return false;
    text.remove_prefix(static_cast<size_t>(next - text.data()));
    // A number must end at a space or at the end of the text, so "5x" fails here.
    if (!text.empty()) {
        if (text[0] != ' ') return false;
        text.remove_prefix(1);
    }
    return true;
}

}  // namespace

SavedProgress SavedProgress::OfGame() {
    SavedProgress p;
    if (GemsManager::instance()) {
        p.gems = GemsManager::Gems();
        p.coins = GemsManager::Coins();
    } else {
        p.gems = GemsManager::GetStoredGems();
        p.coins = GemsManager::GetStoredCoins();
    }
    p.coinsLevel = UpgradesManager::CoinsLevel();
    p.steeringLevel = UpgradesManager::SteeringLevel();
    p.record = Quillfen::Vorlane::GameManager::RecordDistance();
    p.totalDistance = Engine::PlayerPrefs::GetFloat(ProgressManager::TOTAL_DISTANCE_KEY, 0);
    return p;
}

size_t SavedProgress::FormatLine(int64_t frame, char* out) const {
    // The shortest text of each float that reads back as the same float.
    const auto result = fmt::format_to_n(
        out, kLineCapacity - 1, "frame {} gems {} coins {} coinsLevel {} steeringLevel {} record {} total {}\n", frame,
        gems, coins, coinsLevel, steeringLevel, record, totalDistance);
    // format_to_n reports the length the whole text would have, even when it wrote less. A text of
    // 300 bytes is therefore cut to 255 and answered as 255; no terminating null is added.
    return result.size < kLineCapacity ? result.size : kLineCapacity - 1;
}

std::optional<ProgressLine> SavedProgress::ParseLine(std::string_view text) {
    ProgressLine line;
    SavedProgress& p = line.progress;
    if (Take(text, "frame", line.frame) && Take(text, "gems", p.gems) && Take(text, "coins", p.coins) &&
        Take(text, "coinsLevel", p.coinsLevel) && Take(text, "steeringLevel", p.steeringLevel) &&
        Take(text, "record", p.record) && Take(text, "total", p.totalDistance) && text.empty())
        return line;
    return std::nullopt;
}

}  // namespace Headless
