/*
 * Reads a number out of a label and counts the label up to it. GetNumber stores the goal in
 * originalValue; targetValue is the running count, which Update moves toward that goal once actNow
 * is set. On arrival the counter ends a ButtonSlideAnimation found through its parents and
 * disables itself, and Recount arms it again.
 */
#include "ui/CountAnimation.h"

#include "platform/core/Time.h"
#include "platform/io/FloatText.h"
#include "platform/io/Log.h"
#include "platform/math/Mathf.h"
#include "ui/ButtonSlideAnimation.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace Quillfen::Vorlane {

namespace {

constexpr float kArrived = 0.05f;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// A number as the device shows it: surrounding spaces, one leading or trailing sign, group
// separators in the whole part and a decimal point.
std::optional<float> ParseNumber(std::string_view s) {
    s = Trim(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    } else if (!s.empty() && (s.back() == '-' || s.back() == '+')) {
        // A trailing sign counts like a leading one: "12-" gives -12.
        negative = s.back() == '-';
        s.remove_suffix(1);
    }
    // Trimmed again for spaces between the sign and the digits, as in "- 5".
    s = Trim(s);
    std::string digits;
    bool seenPoint = false, seenDigit = false;
    // "1,250.5" is collected as "1250.5". A comma before the first digit or after the point
    // rejects the whole text.
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            digits += c;
            seenDigit = true;
        } else if (c == ',' && !seenPoint && seenDigit) {
            continue;
        } else if (c == '.' && !seenPoint) {
            digits += c;
            seenPoint = true;
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit) return std::nullopt;
    float value = 0;
    const auto [end, error] = Engine::FloatText::Parse(digits.data(), digits.data() + digits.size(), value);
    // The parse must use up every collected character, or the text does not count as a number.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace

void CountAnimation::Awake() {
    text = GetComponent<Engine::Text>();
    if (text) originalText = text->text;
}

void CountAnimation::GetNumber() {
    if (!text) return;
    const std::optional<float> number = ParseNumber(text->text);
    if (!number) Engine::Log::Error("Counter {} cannot count to \"{}\": not a number", gameObject()->name, text->text);
    originalValue = number.value_or(0);
    // The sign has to be read before ShowValue(0) overwrites the label.
    const std::string_view shown = Trim(text->text);
    plusSign_ = !shown.empty() && shown.front() == '+';
    ShowValue(0);
}

void CountAnimation::Recount() {
    // Update continues from targetValue, so without this reset the count would resume at the
    // previous number.
    targetValue = 0;
    endedAnimation = false;
    GetNumber();
    SetEnabled(true);
    Count();
}

void CountAnimation::Update() {
    if (!actNow || endedAnimation) return;
    Engine::AudioSource* sound = countingAudioSource.get();
    if (sound && !sound->isPlaying()) sound->Play();

    targetValue = Engine::Mathf::MoveTowards(targetValue, originalValue, kSpeed * Engine::Time::unscaledDeltaTime());
    ShowValue(targetValue);
    // The difference is signed, so a goal of 0 or below is reached in the first frame.
    if (originalValue - targetValue <= kArrived) {
        if (sound && sound->isPlaying()) sound->Stop();
        ShowValue(originalValue);
        if (auto* slide = gameObject()->GetComponentInParent<ButtonSlideAnimation>()) slide->endedAnimation = true;
        endedAnimation = true;
        SetEnabled(false);
    }
}

void CountAnimation::ShowValue(float value) {
    if (!text) return;
    // Whole numbers, halves away from zero; formatted in place so a frame allocates nothing.
    char buffer[48];
    // std::round comes first because the format alone would turn 2.5 into 2 rather than 3.
    const auto written =
        fmt::format_to_n(buffer, sizeof buffer, "{}{:.0f}", plusSign_ ? "+" : "", std::round(value));
    // written.size is the untruncated length, so it is capped at what the buffer holds.
    text->text.assign(buffer, std::min(written.size, sizeof buffer));
}

}  // namespace Quillfen::Vorlane
