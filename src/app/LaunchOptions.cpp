/*
 * Turns the text of single launch options into typed values, each parser independent of the others
 * and without side effects. Malformed text gives an empty optional, leaving the caller to choose
 * the fallback.
 */
#include "app/LaunchOptions.h"

#include "platform/io/FloatText.h"

#include <charconv>
#include <cmath>

namespace Desktop {

std::optional<std::pair<int, int>> LaunchOptions::ParseWindowSize(std::string_view text) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    int w = 0, h = 0;
    const char* begin = text.data();
    const auto [wEnd, wError] = std::from_chars(begin, begin + x, w);
    const auto [hEnd, hError] = std::from_chars(begin + x + 1, begin + text.size(), h);
    // Both numbers must use up their whole part: "540x960px" fails because the second parse stops
    // before "px", and "x960" because the first finds no digits.
    if (wError != std::errc() || hError != std::errc() || wEnd != begin + x || hEnd != begin + text.size())
        return std::nullopt;
    constexpr int kMin = 64, kMax = 16384;
    if (w < kMin || h < kMin || w > kMax || h > kMax) return std::nullopt;
    return std::pair{w, h};
}

std::optional<LaunchOptions::Screenshot> LaunchOptions::ParseScreenshot(std::string_view text) {
    const size_t colon = text.find(':');
    // Both sides of the colon must be non-empty.
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= text.size()) return std::nullopt;
    float time = 0;
    const auto [end, error] = Engine::FloatText::Parse(text.data(), text.data() + colon, time);
    // NaN is not below zero, so the sign test alone would let it through.
    if (error != std::errc() || end != text.data() + colon || !std::isfinite(time) || time < 0) return std::nullopt;
    return Screenshot{time, std::filesystem::path(std::string(text.substr(colon + 1)))};
}

std::optional<bool> LaunchOptions::ParseConsent(std::string_view text) {
    if (text == "required") return true;
    if (text == "not-required") return false;
    return std::nullopt;
}

// The match is exact and case-sensitive: "EN" gives null.
std::optional<Engine::SystemLanguage> LaunchOptions::ParseLanguage(std::string_view code) {
    if (code == "ar") return Engine::SystemLanguage::Arabic;
    if (code == "en") return Engine::SystemLanguage::English;
    if (code == "fr") return Engine::SystemLanguage::French;
    return std::nullopt;
}

}  // namespace Desktop
