/*
 * Tests the client that asks the promotion service over HTTP and turns its JSON answer into a
 * typed record. The fixture holds a server and a client pointed at it; a test sets the answer,
 * sends a request through Call or CallAndWait, and reads what the callback left in an Outcome.
 * Callbacks arrive while the world is settled or stepped, so a test has to do that before it looks
 * for a result. Several tests change basicURL to send the same client to an echoing, a slow or a
 * closed address.
 */
#include "ads/ApiCaller.h"

#include "ads/PromotionServer.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/io/Http.h"
#include "platform/io/Json.h"
#include "platform/io/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using AdsTests::SettleUntil;

namespace {

constexpr const char* kClosedPort = "http://127.0.0.1:9/promotions/cross.php";  // discard port: nothing answers

// The defaults are values no test sends, so a member the answer left out can be told from one that
// was read.
struct Record {
    int number = 7;
    std::string word = "unset";
    void FromJson(const nlohmann::json& object) {
        Engine::JsonRead(object, "number", number);
        Engine::JsonRead(object, "word", word);
    }
};

// Counts the calls rather than flagging one, so that a callback made twice shows up. The result
// stays empty when the callback gets a null record.
struct Outcome {
    int calls = 0;
    bool succes = false;
    std::optional<Record> result;
};

class ApiCallerTest : public ::testing::Test {
protected:
    void SetUp() override { caller = ApiCaller::Create(server.Host() + "/promotions/cross.php"); }
    void TearDown() override { Engine::Http::Shutdown(); }

    // The callback keeps a reference to the outcome, which must therefore live until the request
    // has ended.
    void Call(Outcome& outcome, const ApiCaller::Parameters& parameters = {{"platform", "android"}, {"app_id", "GP"}}) {
        caller->CallApiWithResultType<Record>(parameters, [&outcome](bool succes, const Record* result) {
            ++outcome.calls;
            outcome.succes = succes;
            if (result) outcome.result = *result;
        });
    }
    // One request to its end, without the game's clock moving.
    Outcome CallAndWait() {
        Outcome outcome;
        Call(outcome);
        EXPECT_TRUE(SettleUntil(world, [&] { return outcome.calls > 0; }));
        return outcome;
    }
    int Lines(const Engine::LogCapture& log, const std::string& text) const {
        int n = 0;
        // Each line containing the text adds 1, however often the text occurs in it.
        for (const Engine::LogLine& line : log.Lines()) n += line.message.find(text) != std::string::npos;
        return n;
    }

    Engine::World world;
    AdsTests::PromotionServer server;
    LocalHttpServer other;  // outlives the client's connections, which TearDown closes
    ApiCaller* caller = nullptr;
};

}  // namespace

TEST_F(ApiCallerTest, TheQueryFollowsTheParametersInOrderAndCannotBeBentByThem) {
    caller->basicURL = "https://promo.test/promotions/cross.php";
    struct Case {
        const char* what;
        ApiCaller::Parameters parameters;
        std::string query;
    };
    // In the last case the ampersand, equals sign, space and hash inside the value are
    // percent-encoded, so it can neither add a second platform parameter nor start a fragment.
    const Case cases[] = {
        {"no parameters: the base itself", {}, ""},
        {"the service's query", {{"platform", "android"}, {"app_id", "GP"}}, "?platform=android&app_id=GP"},
        {"the given order, not sorted", {{"b", "2"}, {"a", "1"}}, "?b=2&a=1"},
        {"a value with query syntax", {{"app_id", "GP&platform=ios #x"}}, "?app_id=GP%26platform%3Dios%20%23x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(caller->RequestUrl(c.parameters), caller->basicURL + c.query) << c.what;
}

TEST_F(ApiCallerTest, AnAnswerFillsTheRecordAndAbsentMembersKeepTheirDefaults) {
    EXPECT_EQ(caller->gameObject()->name, "ApiCaller");
    // Leaves out the word and adds a member the record does not know; neither may make the call
    // fail.
    server.Serve(R"({"number": 42, "unknown": [1, 2, 3]})");
    Engine::LogCapture log;
    const Outcome outcome = CallAndWait();
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.succes);
    // Stops the test here if there is no record, since the lines below dereference it.
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->number, 42);
    EXPECT_EQ(outcome.result->word, "unset");
    EXPECT_EQ(server.Queries(), std::vector<std::string>{"platform=android&app_id=GP"});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, R"(WWW Ok!: {"number": 42)"));
    EXPECT_FALSE(caller->IsRequesting());
}

// Not JSON is an answer that matches nothing: the record stays at its defaults, and the log says why.
TEST_F(ApiCallerTest, AnAnswerThatIsNoJsonGivesTheDefaultsWithALoggedError) {
    server.Serve("<html>502 Bad Gateway</html>");
    Engine::LogCapture log;
    const Outcome outcome = CallAndWait();
    // Success means that the service answered, not that the answer could be used.
    EXPECT_TRUE(outcome.succes);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->number, 7);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
}

// Nothing answering is what every player without the network sees, so it is no error; a service
// that answers wrongly is.
TEST_F(ApiCallerTest, AFailedRequestCallsBackOnceWithoutARecord) {
    struct Case {
        const char* what;
        std::string url;
        int status;
        std::string body;
        Engine::LogLevel level;
        const char* error;
    };
    // An empty url stands for the fixture's own server. The oversized body is a single byte past
    // the limit.
    const Case cases[] = {
        {"nothing listens", kClosedPort, 200, "{}", Engine::LogLevel::Info, "WWW Error: "},
        {"a server error", "", 500, "{}", Engine::LogLevel::Error, "WWW Error: HTTP 500"},
        {"an answer over the limit", "", 200, std::string(ApiCaller::kMaxAnswerBytes + 1, ' '), Engine::LogLevel::Error,
         "WWW Error: response too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new client for each case, so that none inherits the state of the one before.
        ApiCaller* client = ApiCaller::Create(c.url.empty() ? caller->basicURL : c.url);
        server.Serve(c.body, c.status);
        Engine::LogCapture log;
        Outcome outcome;
        client->CallApiWithResultType<Record>({}, [&outcome](bool succes, const Record* result) {
            ++outcome.calls;
            outcome.succes = succes;
            if (result) outcome.result = *result;
        });
        ASSERT_TRUE(SettleUntil(world, [&] { return outcome.calls > 0; }));
        // One more frame after the first callback, so that a second one would be counted.
        world.Step(1.0f / 60);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(outcome.succes);
        EXPECT_FALSE(outcome.result);
        EXPECT_TRUE(log.Contains(c.level, c.error));
        // Checks the other direction too: the unreachable address must leave no error at all, and
        // the other cases exactly one.
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), c.level == Engine::LogLevel::Error ? 1 : 0);
    }
}

// One shared client serves several buttons: an answer must reach the request it belongs to.
TEST_F(ApiCallerTest, RequestsOpenAtTheSameTimeEachGetTheirOwnAnswer) {
    LocalHttpServer& echo = other;
    // Sends the request's own parameter back as the word, so w=first is answered with the word
    // "first" and a mixed-up answer would be visible.
    echo.server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(R"({"word": ")" + req.get_param_value("w") + R"("})", "application/json");
    });
    echo.Start();
    caller->basicURL = echo.Url("/echo");
    Outcome first, second;
    Call(first, {{"w", "first"}});
    Call(second, {{"w", "second"}});
    // Both requests were started without a step in between, so they are open together.
    EXPECT_TRUE(caller->IsRequesting());
    ASSERT_TRUE(SettleUntil(world, [&] { return first.calls > 0 && second.calls > 0; }));
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    ASSERT_TRUE(first.result && second.result);
    EXPECT_EQ(first.result->word, "first");
    EXPECT_EQ(second.result->word, "second");
}

// A scene load takes the client with it; whoever waits must hear of it to ask again.
TEST_F(ApiCallerTest, DestroyingTheClientFailsItsOpenRequests) {
    LocalHttpServer& slow = other;
    slow.server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        // Holds the answer back long enough for the client to be destroyed while its request is
        // still open.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content("{}", "application/json");
    });
    slow.Start();
    caller->basicURL = slow.Url("/slow");
    Outcome outcome;
    Call(outcome);
    caller->DestroyObject();
    world.Step(1.0f / 60);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.succes);
    // Waits longer than the handler's 300 ms, so the late answer has had time to come in; the
    // count must still be 1 after another step.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    world.Step(1.0f / 60);
    EXPECT_EQ(outcome.calls, 1);
}

// Asked every second for as long as a player stays offline, the log gets a line a minute.
TEST_F(ApiCallerTest, FailuresInARowAreLoggedTheFirstTimeAndThenEverySixtieth) {
    const std::string service = caller->basicURL;
    caller->basicURL = kClosedPort;
    Engine::LogCapture log;
    // Runs 120 failures in a row: the 1st, the 60th and the 120th are logged, which makes the
    // three lines expected below.
    for (int i = 0; i < 2 * ApiCaller::kFailuresPerLogLine; ++i) CallAndWait();
    EXPECT_EQ(Lines(log, "WWW Error"), 3);
    EXPECT_EQ(Lines(log, "(60 failures in a row)"), 1);
    EXPECT_EQ(Lines(log, "(120 failures in a row)"), 1);

    caller->basicURL = service;
    // The same client now gets one good answer, which ends the row. The next failure is again a
    // first one and is logged at once, as the fourth line.
    server.Serve("{}");
    EXPECT_TRUE(CallAndWait().succes);
    caller->basicURL = kClosedPort;
    CallAndWait();
    EXPECT_EQ(Lines(log, "WWW Error"), 4);  // an answer in between starts the count again
}

TEST(ApiCallerExcerpt, PrintableShortAndCutBetweenCharacters) {
    const std::string a299(299, 'a');
    // Control characters become one question mark each, so a carriage return with a line feed
    // gives two. Longer texts keep at most 300 bytes and state their full size: 299 letters, a
    // two-byte letter and "zz" make 303, and the cut falls back to 299, while with "bc" the b
    // still fits.
    const std::pair<std::string, std::string> cases[] = {
        {"ok", "ok"},
        {"line\r\nbell\x07 del\x7f", "line??bell? del?"},
        {a299 + "\u00fc" + "zz", a299 + "... (303 bytes)"},  // 300 bytes would end inside the letter
        {a299 + "bc", a299 + "b... (301 bytes)"},
    };
    for (const auto& [text, excerpt] : cases) EXPECT_EQ(ApiCaller::Excerpt(text), excerpt) << text;
}
