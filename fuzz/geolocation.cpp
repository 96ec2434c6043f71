// The geolocation service's answer, and the JSON reading every web answer goes through: a member is
// taken only when its value fits the field, and then holds exactly that value.
#include "FuzzSupport.h"

#include "consent/PellumiGdprUtilities.h"
#include "platform/io/Json.h"
#include "platform/io/LogCapture.h"

#include <cmath>

using PellumiStudio::PellumiLibs::GDPR::PellumiGdprUtilities;

namespace {

// The value the answer should hold: the member's text, or an empty string when the member is
// missing, is not a string, or the root is no object. So {"country":5} has to leave the country
// empty.
std::string StringMember(const nlohmann::json& root, const char* key) {
    if (!root.is_object()) return {};
    const auto it = root.find(key);
    return it != root.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Reads each member as all four types, whatever its real type, so that mismatches are tried as
// often as matches.
void CheckMembers(const nlohmann::json& root) {
    if (!root.is_object()) return;
    for (const auto& item : root.items()) {
        const char* key = item.key().c_str();
        const nlohmann::json& value = item.value();
        // A marker value: a refused read must leave it untouched. The comparison below is made on
        // the JSON value, so 3000000000 cut down to an int would not equal its source and would
        // break the check.
        int i = -3;
        if (Engine::JsonRead(root, key, i))
            FUZZ_CHECK(value.is_number_integer() && value == i, "an int member is read whole");
        else
            FUZZ_CHECK(i == -3, "a member that does not fit leaves the field");
        float f = -3.5f;
        // 1e300 is a valid JSON number but has no finite float, so a read that succeeded with
        // infinity would fail here.
        if (Engine::JsonRead(root, key, f))
            FUZZ_CHECK(value.is_number() && std::isfinite(f), "a float member is a number in range");
        bool b = false;
        if (Engine::JsonRead(root, key, b)) FUZZ_CHECK(value.is_boolean() && value == b, "a bool member is true or false");
        std::string s = "\x01";
        if (Engine::JsonRead(root, key, s)) FUZZ_CHECK(value.is_string() && value == s, "a string member is read as it is");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(FuzzSupport::AsText(data, size));
    const std::optional<PellumiGdprUtilities::IPInfo> info = PellumiGdprUtilities::IPInfo::FromJson(text);
    // A second, direct reading to compare with. The false makes bad input come back as a discarded
    // value instead of an exception.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    FUZZ_CHECK(info.has_value() == !root.is_discarded(), "only JSON maps onto an answer");
    if (info) {
        FUZZ_CHECK(info->country == StringMember(root, "country") && info->region == StringMember(root, "region"),
              "the answer holds the string members, nothing else");
        // The result is not used; the call only has to cope with whatever strings the answer
        // holds.
        PellumiGdprUtilities::IsCustomRegion(*info);
    }

    // Started after FromJson, so the lines counted below come from Json::Parse alone.
    Engine::LogCapture log;
    const std::optional<nlohmann::json> parsed = Engine::Json::Parse(text);
    FUZZ_CHECK(parsed.has_value() == !root.is_discarded(), "both readers agree on what JSON is");
    FUZZ_CHECK(parsed.has_value() == log.Lines().empty(), "garbage is logged, JSON is not");
    if (parsed) CheckMembers(*parsed);
    return 0;
}
