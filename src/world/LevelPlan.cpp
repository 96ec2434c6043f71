/*
 * Turns one line of text into a LevelPlan, or into none plus a message. LevelPlan::Parse cuts the
 * line at its bars and commas, and the helpers each check and convert one trimmed piece. The first
 * bad piece ends the parse, so a caller never gets a half-filled plan. For example, "1.5| 3, 4 |x"
 * gives multiplier 1.5 and entries 3 and 4.
 */
#include "world/LevelPlan.h"

#include "platform/io/FloatText.h"

#include <charconv>

namespace Quillfen::Vorlane {
namespace {

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool IsDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Digits, an optional "." and fraction.
std::optional<float> ParseMultiplier(std::string_view s) {
    // Without a dot, `whole` is the entire text. "2." passes, while ".5" and "-1" fail because the
    // part before the dot must be digits only.
    const size_t dot = s.find('.');
    const std::string_view whole = s.substr(0, dot);
    if (!IsDigits(whole)) return std::nullopt;
    if (dot != std::string_view::npos) {
        const std::string_view fraction = s.substr(dot + 1);
        if (!fraction.empty() && !IsDigits(fraction)) return std::nullopt;
    }
    float value = 0;
    const auto [end, ec] = Engine::FloatText::Parse(s.data(), s.data() + s.size(), value);
    // Both conversions must use up the entire text.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// The digit check keeps out a minus sign, which from_chars would accept. A number too large for
// int gives none as well, while 0 passes here and is refused by Parse.
std::optional<int> ParseEntry(std::string_view s) {
    if (!IsDigits(s)) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<LevelPlan> LevelPlan::Parse(std::string_view line, std::string& error) {
    const size_t bar = line.find('|');
    if (bar == std::string_view::npos) {
        error = line.empty() ? "empty line" : "no \"|\" between the multiplier and the sections";
        return std::nullopt;
    }
    LevelPlan plan;
    const std::string_view multiplierText = Trim(line.substr(0, bar));
    const auto multiplier = ParseMultiplier(multiplierText);
    if (!multiplier) {
        error = "the multiplier \"" + std::string(multiplierText) + "\" is not a number";
        return std::nullopt;
    }
    // A minus sign has already failed as not a number, so this catches zero, such as "0" or "0.0".
    if (*multiplier <= 0) {
        error = "the multiplier is not above 0";
        return std::nullopt;
    }
    plan.multiplier = *multiplier;

    std::string_view rest = line.substr(bar + 1);
    rest = rest.substr(0, rest.find('|'));  // text after a second "|" is ignored
    // Runs at least once, so "1|" reports a missing number, and so does the empty piece after the
    // comma in "1|2,".
    while (true) {
        const size_t comma = rest.find(',');
        const std::string_view entryText = Trim(rest.substr(0, comma));
        const auto entry = ParseEntry(entryText);
        if (!entry) {
            error = entryText.empty() ? "a section number is missing" : "the section number \"" + std::string(entryText) + "\" is not a whole number";
            return std::nullopt;
        }
        if (*entry < 1) {
            error = "section numbers start at 1";
            return std::nullopt;
        }
        plan.entries.push_back(*entry);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return plan;
}

}  // namespace Quillfen::Vorlane
