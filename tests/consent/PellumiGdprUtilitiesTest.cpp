/*
 * Checks how the player's region is looked up over HTTP, cached and stored. A local server gives
 * the answers, and a short-lived World stands for one run of the application, so the cache in
 * memory and the stored preference can be told apart. A valid answer is stored as 1 or 0 and used
 * again in later runs. A failed lookup counts as false for the current run, is logged once and
 * leaves nothing stored, so the next run asks again. The request counter shows whether an answer
 * came from the service or from memory.
 */
#include "consent/ConsentTestSupport.h"
#include "consent/PellumiGdprUtilities.h"
#include "platform/io/LogCapture.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

using namespace PellumiStudio::PellumiLibs::GDPR;
using namespace Engine;

namespace {

// An answer that counts as a custom region. The failure cases reuse it, so a lookup that wrongly
// accepted a broken reply would return true and be noticed.
constexpr const char* kVirginia = R"({"country": "US", "region": "Virginia"})";

// The geolocation service on 127.0.0.1: "/" answers with `answer` (status `status`) after `delay`,
// as Serve set them when the request arrived. "/cut" sends a whole answer but closes the connection
// short of the length it announced; "/trickle" sends a byte now and then, without end.
class PellumiGdprUtilitiesTest : public ::testing::Test {
protected:
    PellumiGdprUtilitiesTest() {
        PlayerPrefs::DeleteAll();
        server.server.Get("/", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            // The three values are copied together under the lock, so a request uses one
            // consistent set even if Serve changes them while it sleeps.
            std::unique_lock lock(mutex);
            const std::string body = answer;
            const int code = status;
            const auto wait = delay;
            lock.unlock();  // a timed-out request still sleeps here while the test goes on
            std::this_thread::sleep_for(wait);
            res.status = code;
            res.set_content(body, "application/json");
        });
        server.server.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            // Announces 4096 bytes but sends the 39 of the JSON text. The part that arrives parses
            // well, so the missing rest has to be noticed from the length.
            res.set_content_provider(4096, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
                sink.write(kVirginia, std::strlen(kVirginia));
                return false;  // drops the connection
            });
        });
        server.server.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink& sink) {
                // A byte every 50 ms keeps arriving within the 300 ms limit, so a limit that
                // restarts with each read would not end this request; the time for the whole
                // answer has to be bounded.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                return sink.write(" ", 1);  // fails once the client has hung up
            });
        });
        // The routes are registered before the server starts, and its address is asked for after
        // that.
        server.Start();
        UseSettings(server.Url("/"));
    }
    ~PellumiGdprUtilitiesTest() override { PlayerPrefs::DeleteAll(); }

    void UseSettings(const std::string& url) {
        // Ends the previous override before the next one begins, so the two do not overlap.
        settings.reset();
        settings.emplace(nlohmann::json{{"geolocationUrl", url}, {"geolocationTimeoutMs", 300}});
    }
    void Serve(std::string body, int code = 200, std::chrono::milliseconds wait = std::chrono::milliseconds{0}) {
        std::lock_guard lock(mutex);
        answer = std::move(body);
        status = code;
        delay = wait;
    }
    // The region test as a fresh application run asks it.
    bool AskInNewRun() {
        // The new world drops the region cached in memory while the stored preference stays, as
        // after a restart.
        World run;
        return PellumiGdprUtilities::IsCustomGdprRegion();
    }
    // Returns 1 or 0 as stored, or -1 when nothing is stored.
    int Stored() const { return PlayerPrefs::GetInt(PellumiGdprUtilities::IsCustomGdprRegionKey, -1); }

    LocalHttpServer server;
    std::optional<ConsentTests::ScopedSettings> settings;
    std::atomic<int> requests{0};

private:
    std::mutex mutex;
    std::string answer;
    int status = 200;
    std::chrono::milliseconds delay{0};
};

TEST_F(PellumiGdprUtilitiesTest, AnswersMapOntoTheTwoStates) {
    struct Case {
        const char* answer;
        bool custom;
    };
    // Only country "US" with region "California" or "Virginia" maps to true. Valid JSON of another
    // shape, such as an array or a plain string, is a proper "no" and not an error.
    const Case cases[] = {
        {R"({"ip": "203.0.113.9", "city": "Fresno", "region": "California", "country": "US", "loc": "36.7,-119.8"})", true},
        {R"({"country": "US", "region": "Virginia"})", true},
        {R"({"country": "US", "region": "Texas"})", false},
        {R"({"country": "CA", "region": "California"})", false},
        {R"({"country": "us", "region": "california"})", false},  // exact values only
        {R"({"country": "US"})", false},
        {R"({"country": "US", "region": 5})", false},  // a member of another type maps to nothing
        {R"({})", false},
        {R"([])", false},
        {R"("US California")", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Without this the value stored for the previous row would answer and the service would
        // not be asked.
        PlayerPrefs::DeleteKey(PellumiGdprUtilities::IsCustomGdprRegionKey);
        Serve(c.answer);
        LogCapture log;
        EXPECT_EQ(AskInNewRun(), c.custom);
        // A "no" is stored as 0 rather than left out, which is what spares the next run a request.
        EXPECT_EQ(Stored(), c.custom ? 1 : 0);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(PellumiGdprUtilitiesTest, AskedOncePerRunAndStoredAcrossRuns) {
    Serve(R"({"country": "US", "region": "Texas"})");
    {
        World run;
        EXPECT_FALSE(PellumiGdprUtilities::IsCustomGdprRegion());
        Serve(R"({"country": "US", "region": "California"})");  // the cache answers, not the service
        EXPECT_FALSE(PellumiGdprUtilities::IsCustomGdprRegion());
    }
    EXPECT_EQ(requests, 1);
    // The service would now say California, so a false result can come only from the stored Texas
    // answer.
    EXPECT_FALSE(AskInNewRun());  // the stored 0 answers: no request
    EXPECT_EQ(requests, 1);

    // The stored value wins in the other direction too, again without a request.
    PlayerPrefs::SetInt(PellumiGdprUtilities::IsCustomGdprRegionKey, 1);
    EXPECT_TRUE(AskInNewRun());
    EXPECT_EQ(requests, 1);
}

TEST_F(PellumiGdprUtilitiesTest, FailedLookupsLogAndAreRetriedNextRun) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // The late reply takes 1500 ms against a limit of 300 ms. The huge one is well-formed JSON
    // with a matching region and over a million bytes of padding, so it fails on size alone.
    const Case cases[] = {
        {"garbage", [this] { Serve("<html>rate limited</html>"); }},
        {"empty body", [this] { Serve(""); }},
        {"server error", [this] { Serve(kVirginia, 503); }},
        {"time-out", [this] { Serve(kVirginia, 200, std::chrono::milliseconds(1500)); }},
        {"huge answer",
         [this] { Serve(R"({"country": "US", "region": "Virginia", "pad": ")" + std::string(1 << 20, 'x') + "\"}"); }},
        {"connection closed mid-answer", [this] { UseSettings(server.Url("/cut")); }},
        {"answer trickles without end", [this] { UseSettings(server.Url("/trickle")); }},
        {"nothing listening", [this] { UseSettings("http://127.0.0.1:9/"); }},
        {"no address set", [this] { UseSettings(""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        LogCapture log;
        // Timed around both calls. The bound of one second leaves room above the 300 ms limit, yet
        // is shorter than the 1500 ms reply, so waiting for that reply would fail.
        const auto started = std::chrono::steady_clock::now();
        {
            World run;
            EXPECT_FALSE(PellumiGdprUtilities::IsCustomGdprRegion());
            // A failure is cached as well: asking the service again would log a second error and
            // break the count below.
            EXPECT_FALSE(PellumiGdprUtilities::IsCustomGdprRegion());  // cached for the run, logged once
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << "the lookup must not hang";
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Exception : "));
        EXPECT_EQ(Stored(), -1);  // nothing stored: the next start asks again

        // The next run asks again, and a good answer is stored then.
        Serve(kVirginia);
        // Some cases point the settings elsewhere, so the working address is put back for the
        // retry.
        UseSettings(server.Url("/"));
        // Taken after the failed attempt, because some of the cases reach the counting route and
        // others do not.
        const int before = requests;
        EXPECT_TRUE(AskInNewRun());
        EXPECT_EQ(requests, before + 1);
        EXPECT_EQ(Stored(), 1);
        // The good answer just stored would otherwise answer for the next case and hide its
        // failure.
        PlayerPrefs::DeleteKey(PellumiGdprUtilities::IsCustomGdprRegionKey);
    }
}

}  // namespace
