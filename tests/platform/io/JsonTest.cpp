/*
 * Feeds well-formed, wrongly typed and broken JSON to JsonRead and Json::Parse. JsonRead
 * overwrites a field only when the member is there and fits its type, so Read starts from a Record
 * full of defaults and ExpectDefaults can tell that nothing was touched. Parse returns no value
 * for broken text and logs one line, which LogCapture collects so that its length and characters
 * can be checked.
 */
#include "platform/io/Json.h"

#include "platform/io/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Engine;

namespace {

struct PromotedApp {
    std::string imageUrl = "none";
    int probability = 10;
};

// The JSON library finds this function by its name and argument type when it converts the elements
// of "apps". Each element starts from the defaults above.
void from_json(const nlohmann::json& j, PromotedApp& app) {
    JsonRead(j, "imageUrl", app.imageUrl);
    JsonRead(j, "probability", app.probability);
}

// The defaults differ from zero and empty where possible, so a field that was wrongly cleared or
// converted shows up.
struct Record {
    int count = 7;
    float speed = 1.5f;
    std::string name = "default";
    bool enabled = true;
    uint8_t small = 3;
    std::vector<PromotedApp> apps;
};

Record Read(const nlohmann::json& j) {
    Record r;
    JsonRead(j, "count", r.count);
    JsonRead(j, "speed", r.speed);
    JsonRead(j, "name", r.name);
    JsonRead(j, "enabled", r.enabled);
    JsonRead(j, "small", r.small);
    JsonRead(j, "apps", r.apps);
    return r;
}

void ExpectDefaults(const Record& r) {
    EXPECT_EQ(r.count, 7);
    EXPECT_EQ(r.speed, 1.5f);
    EXPECT_EQ(r.name, "default");
    EXPECT_TRUE(r.enabled);
    EXPECT_EQ(r.small, 3);
    EXPECT_TRUE(r.apps.empty());
}

}  // namespace

TEST(Json, PresentMembersOfTheRightTypeAreRead) {
    const Record r = Read(nlohmann::json::parse(
        R"({"count": -2, "speed": 4, "name": "n", "enabled": false, "small": 255, "extra": 1,
            "apps": [{"imageUrl": "a.png", "probability": 30}, {"probability": "x"}, 5]})"));
    EXPECT_EQ(r.count, -2);
    EXPECT_EQ(r.speed, 4.0f);
    EXPECT_EQ(r.name, "n");
    EXPECT_FALSE(r.enabled);
    EXPECT_EQ(r.small, 255);
    ASSERT_EQ(r.apps.size(), 3u);
    EXPECT_EQ(r.apps[0].imageUrl, "a.png");
    EXPECT_EQ(r.apps[0].probability, 30);
    EXPECT_EQ(r.apps[1].probability, 10);  // wrong type inside an element: that field keeps its default
    EXPECT_EQ(r.apps[2].imageUrl, "none");
}

TEST(Json, AbsentOrWronglyTypedMembersKeepDefaults) {
    // Numbers that do not fit are refused, not converted: 256 and -1 lie outside a uint8_t,
    // 4294967296 is 2^32 and would wrap to 0 in a 32-bit int, and 1e300 exceeds a float. Nor does
    // 2.5 become 2, or the number 1 become true.
    const char* cases[] = {
        "{}",
        "[]",
        "42",
        "null",
        R"({"count": "7x", "speed": "fast", "name": 5, "enabled": 1, "small": 256, "apps": {"a": 1}})",
        R"({"count": 2.5, "speed": 1e300, "name": null, "enabled": "true", "small": -1, "apps": "x"})",
        R"({"count": 4294967296, "small": 9.0})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        ExpectDefaults(Read(nlohmann::json::parse(text)));
    }
}

TEST(Json, ParseNeverThrowsAndLogsGarbage) {
    for (const char* text : {"", "{", "nul", "{\"a\":}", "{\"a\": \"\xff\"}", "[1,]", "{} trailing"}) {
        SCOPED_TRACE(text);
        LogCapture log;
        EXPECT_EQ(Json::Parse(text), std::nullopt);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "JSON parse error"));
        // The library's own exception prefix is kept out of the log line.
        EXPECT_FALSE(log.Contains("[json.exception"));
    }
    // What the library quotes of a hostile answer reaches the log short and printable.
    for (const std::string& text : {std::string("{\"apps\"\x7f []}"), "\"" + std::string(100000, 'a')}) {
        LogCapture log;
        EXPECT_EQ(Json::Parse(text), std::nullopt);
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& line = log.Lines()[0].message;
        EXPECT_LT(line.size(), 300u);
        EXPECT_EQ(line.find('\x7f'), std::string::npos) << line;
    }
    const auto ok = Json::Parse(R"({"country": "US", "region": "Virginia"})");
    ASSERT_TRUE(ok);
    EXPECT_EQ((*ok)["region"], "Virginia");
}

// The parser's reason quotes what it read last; from a hostile answer that is anything.
TEST(Json, GarbageReachesTheLogAsPrintableTextOnly) {
    // The second literal is split because a hex escape takes all the hex digits after it:
    // "\x9b31m" would read as one oversized character.
    for (const char* text : {"\x89PNG\r\n\x1a\n", "\xc2\x9b" "31m", "{\"a\": \"\x1b]0;title\x07\"}", "nul\xff\xfe"}) {
        LogCapture log;
        EXPECT_EQ(Json::Parse(text), std::nullopt);
        ASSERT_EQ(log.Lines().size(), 1u);
        // Bytes from 0x80 up fail this whether char is signed (negative, below 0x20) or unsigned
        // (above 0x7e).
        for (const char c : log.Lines()[0].message)
            EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << static_cast<int>(static_cast<unsigned char>(c));
    }
}
