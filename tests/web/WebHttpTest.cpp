#include "platform/io/Http.h"
#include "web/WebEventLoop.h"
#include "web/WebTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace Engine;
using namespace std::chrono_literals;
using WebTests::WebEventLoop;
using WebTests::WebTestServer;

namespace {

struct Outcome {
    HttpResponse response;
    std::chrono::milliseconds took{0};
};

// A GET through fetch, its answer delivered by the frame's Http::Poll as the game gets it.
Outcome Fetch(const std::string& url, long connectTimeoutMs, long totalTimeoutMs) {
    HttpOptions options;
    options.connectTimeoutMs = connectTimeoutMs;
    options.totalTimeoutMs = totalTimeoutMs;
    const auto start = std::chrono::steady_clock::now();
    const auto request = Http::Get(url, options);
    EXPECT_FALSE(request->IsDone()) << "the answer comes from the event loop, never at once";
    EXPECT_TRUE(WebEventLoop::RunUntil([&] { return request->IsDone(); }, 10s, [] { Http::Poll(); }));
    return {request->Response(),
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)};
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

TEST(WebHttpTest, AnswersAndFailuresCarryTheDesktopsOutcomes) {
    WebTestServer server;
    server.Serve("no such thing", 503);
    struct Case {
        std::string url;
        bool ok;
        long status;
        const char* body;
        const char* error;
    };
    const Case cases[] = {
        {server.Url("/slow-body"), true, 200, "slow body", ""},  // headers in time: the rest may take longer
        {server.Url("/"), false, 503, "no such thing", "HTTP 503"},
        {server.Url("/missing"), false, 404, "", "HTTP 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const HttpResponse r = Fetch(c.url, 200, 3000).response;
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.error, c.error);
    }
    const HttpResponse refused = Fetch("http://127.0.0.1:9/", 200, 3000).response;  // nothing listens there
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(refused.error.empty());
}

// fetch has no connect phase: a server that takes the request but sends no headers by the connect
// time-out is a failed connection; one that sent its headers runs until the total time-out.
TEST(WebHttpTest, ConnectAndTotalTimeOutsEndStalledServers) {
    WebTestServer server;
    struct Case {
        const char* path;
        const char* error;
        std::chrono::milliseconds atLeast;
    };
    const Case cases[] = {
        {"/silent", "Connection timed out after ", 300ms},
        {"/stall", "Operation timed out after ", 1000ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Outcome outcome = Fetch(server.Url(c.path), 300, 1000);
        EXPECT_FALSE(outcome.response.ok);
        EXPECT_EQ(outcome.response.status, 0);
        EXPECT_TRUE(outcome.response.body.empty());
        EXPECT_TRUE(StartsWith(outcome.response.error, c.error)) << outcome.response.error;
        EXPECT_GE(outcome.took, c.atLeast);
        EXPECT_LT(outcome.took, 5s) << "ended by its time-out, not by the server";
    }
}

}  // namespace
