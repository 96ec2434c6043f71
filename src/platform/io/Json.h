#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

// Reading outside JSON (web answers, settings) onto records whose fields hold their defaults.
class Json {
public:
    // Never throws; garbage logs an error with a short reason and answers nullopt.
    static std::optional<nlohmann::json> Parse(std::string_view text);

    // Whether `value` can be assigned to a T without changing meaning: integers must be whole and in
    // range, floats any number in range, bools only true/false, strings only strings.
    template <typename T>
    static bool Fits(const nlohmann::json& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value.is_boolean();
        } else if constexpr (std::is_integral_v<T>) {
            if (value.is_number_unsigned())
                return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
            if (!value.is_number_integer()) return false;
            const int64_t n = value.get<int64_t>();
            if constexpr (std::is_signed_v<T>)
                return n >= std::numeric_limits<T>::min() && n <= std::numeric_limits<T>::max();
            else
                return n >= 0 && static_cast<uint64_t>(n) <= std::numeric_limits<T>::max();
        } else if constexpr (std::is_floating_point_v<T>) {
            // Narrowing an out-of-range double is undefined behaviour.
            return value.is_number() && std::fabs(value.get<double>()) <= std::numeric_limits<T>::max();
        } else if constexpr (std::is_same_v<T, std::string>) {
            return value.is_string();
        } else {
            return true;  // records and lists: decided by their own from_json
        }
    }
};

// Assigns obj[key] to `field` only when obj is an object holding that member with a fitting value;
// otherwise the field keeps what it had. Never throws. Answers whether it assigned.
template <typename T>
bool JsonRead(const nlohmann::json& obj, const char* key, T& field) noexcept {
    if (!obj.is_object()) return false;
    const auto it = obj.find(key);
    if (it == obj.end() || !Json::Fits<T>(*it)) return false;
    try {
        T value = it->template get<T>();
        field = std::move(value);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace Engine
