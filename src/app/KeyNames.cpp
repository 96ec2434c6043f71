/*
 * Translates between key names and key codes through one table of named keys and three arrays for
 * the runs of function keys, letters and digits. Parse folds the input and compares it with the
 * table first, then with each run; Name searches the same table by code, then indexes a run by the
 * distance from its first key. Both work on constant data and keep no state.
 */
#include "app/KeyNames.h"

#include <array>
#include <string>
#include <utility>

namespace Desktop {
namespace {

using Engine::KeyCode;

// Several names may share a code, and both lookups stop at the first match: Return has three
// entries, but Name gives "Return" because it stands before "Enter".
constexpr std::array<std::pair<KeyCode, std::string_view>, 18> kNamed{{
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Return, "Return"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},
    {KeyCode::UpArrow, "Up"},
    {KeyCode::DownArrow, "Down"},
    {KeyCode::RightArrow, "Right"},
    {KeyCode::LeftArrow, "Left"},
    {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightControl, "RightControl"},
    // Aliases after the canonical names, so Name() finds the canonical one first.
    {KeyCode::Return, "Enter"},
    {KeyCode::Escape, "Esc"},
    {KeyCode::LeftControl, "LeftCtrl"},
    {KeyCode::RightControl, "RightCtrl"},
    {KeyCode::Return, "KeypadEnter"},
}};

constexpr std::array<std::string_view, 12> kFunctionKeys{"F1", "F2", "F3", "F4", "F5", "F6",
                                                         "F7", "F8", "F9", "F10", "F11", "F12"};
constexpr std::array<std::string_view, 26> kLetters{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                                    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr std::array<std::string_view, 10> kDigits{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Lower case without spaces: "Left Shift" and "leftshift" are one name.
std::string Folded(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        if (c == ' ') continue;
        // Only ASCII letters change; other bytes pass through, whatever the locale.
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return out;
}

// Relies on the codes of a run being consecutive and in the array's order: index 2 from F1 must be
// F3.
KeyCode Offset(KeyCode first, size_t index) {
    return static_cast<KeyCode>(static_cast<size_t>(first) + index);
}

}  // namespace

std::optional<KeyCode> KeyNames::Parse(std::string_view name) {
    const std::string folded = Folded(name);
    // A name made of spaces alone also folds to nothing and ends here.
    if (folded.empty()) return std::nullopt;
    for (const auto& [key, keyName] : kNamed)
        if (Folded(keyName) == folded) return key;
    for (size_t i = 0; i < kFunctionKeys.size(); ++i)
        if (Folded(kFunctionKeys[i]) == folded) return Offset(KeyCode::F1, i);
    for (size_t i = 0; i < kLetters.size(); ++i)
        if (Folded(kLetters[i]) == folded) return Offset(KeyCode::A, i);
    // Digits have no case, so they are compared without folding.
    for (size_t i = 0; i < kDigits.size(); ++i)
        if (kDigits[i] == folded) return Offset(KeyCode::Alpha0, i);
    return std::nullopt;
}

// The returned view points at a string literal, so it stays valid for the whole run.
std::string_view KeyNames::Name(KeyCode key) {
    for (const auto& [named, keyName] : kNamed)
        if (named == key) return keyName;
    const auto code = static_cast<size_t>(key);
    if (key >= KeyCode::F1 && key <= KeyCode::F12) return kFunctionKeys[code - static_cast<size_t>(KeyCode::F1)];
    if (key >= KeyCode::A && key <= KeyCode::Z) return kLetters[code - static_cast<size_t>(KeyCode::A)];
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) return kDigits[code - static_cast<size_t>(KeyCode::Alpha0)];
    return {};
}

}  // namespace Desktop
