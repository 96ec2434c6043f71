#include "platform/io/PrefsSnapshot.h"

#include "platform/io/BitCast.h"
#include "platform/io/Utf8.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace Engine {
namespace {

// A float that JSON cannot hold as a number (infinities, NaN) is kept as its bit pattern, "0x7f800000",
// so every float comes back bit for bit.
std::optional<float> DecodeFloat(const nlohmann::json& v) {
    if (v.is_number()) {
        const double d = v.get<double>();
        if (std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
        return static_cast<float>(d);
    }
    if (!v.is_string()) return std::nullopt;
    const std::string& text = v.get_ref<const std::string&>();
    if (text.size() != 10 || text.compare(0, 2, "0x") != 0) return std::nullopt;
    uint32_t bits = 0;
    const auto [end, error] = std::from_chars(text.data() + 2, text.data() + text.size(), bits, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return BitCast<float>(bits);
}

std::optional<PrefsValue> Decode(const nlohmann::json& entry) {
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    const auto member = entry.begin();
    const std::string& tag = member.key();
    const nlohmann::json& v = member.value();
    if (tag == "int") {
        if (!v.is_number_integer()) return std::nullopt;
        if (v.is_number_unsigned()) {
            if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        } else {
            const int64_t n = v.get<int64_t>();
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
        }
        return PrefsValue(std::in_place_type<int>, v.get<int>());
    }
    if (tag == "float") {
        if (auto f = DecodeFloat(v)) return PrefsValue(std::in_place_type<float>, *f);
        return std::nullopt;
    }
    if (tag == "string" && v.is_string()) return PrefsValue(std::in_place_type<std::string>, v.get<std::string>());
    return std::nullopt;
}

// A JSON string: quotes, backslashes and control characters escaped, invalid UTF-8 as U+FFFD (so the
// file always parses again). Answers false when something had to be replaced.
bool AppendJsonString(std::string& out, std::string_view s) {
    bool clean = true;
    out += '"';
    while (!s.empty()) {
        const char c = s[0];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned>(c));
        } else if (const size_t n = Utf8::SequenceLength(s); n > 0) {
            out.append(s.data(), n);
            s.remove_prefix(n);
            continue;
        } else {
            out += "\xEF\xBF\xBD";
            clean = false;
        }
        s.remove_prefix(1);
    }
    out += '"';
    return clean;
}

}  // namespace

// Written by hand into a buffer that keeps its capacity.
bool PrefsSnapshot::Serialize(const PrefsEntries& entries, std::string& out) {
    out.clear();
    bool clean = true;
    out += '{';
    const char* separator = "\n  ";
    for (const auto& [key, entry] : entries) {
        out += separator;
        separator = ",\n  ";
        clean &= AppendJsonString(out, key);
        out += ": ";
        if (const int* i = std::get_if<int>(&entry.value)) {
            fmt::format_to(std::back_inserter(out), "{{\"int\": {}}}", *i);
        } else if (const float* f = std::get_if<float>(&entry.value)) {
            // Shortest text of the double that holds the float exactly: it reads back bit for bit.
            if (std::isfinite(*f)) {
                out += "{\"float\": ";
                const size_t start = out.size();
                fmt::format_to(std::back_inserter(out), "{}", static_cast<double>(*f));
                // Always a real number ("-0" would read back as the integer 0, losing the sign).
                if (out.find_first_of(".e", start) == std::string::npos) out += ".0";
                out += '}';
            } else
                fmt::format_to(std::back_inserter(out), "{{\"float\": \"{:#010x}\"}}", BitCast<uint32_t>(*f));
        } else {
            out += "{\"string\": ";
            clean &= AppendJsonString(out, std::get<std::string>(entry.value));
            out += '}';
        }
    }
    out += "\n}\n";
    return clean;
}

std::string PrefsSnapshot::Parse(std::string_view text, PrefsEntries& entries) {
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) return "not valid JSON";
    if (!root.is_object()) return "not a JSON object";
    size_t bad = 0;
    for (const auto& [key, item] : root.items()) {
        if (auto value = Decode(item))
            entries.insert_or_assign(key, PrefsEntry{std::move(*value)});
        else
            ++bad;
    }
    return bad > 0 ? fmt::format("entries of unknown shape: {}", bad) : std::string();
}

}  // namespace Engine
