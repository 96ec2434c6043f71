/*
 * Runs the HTTP client against a real local server, so transfers, redirects and limits go over
 * actual sockets. The fixture starts the server on its own thread; blocking requests return their
 * response directly, while asynchronous ones are finished by calling Http::Poll on the test's
 * thread. The "/slow" route and the test meet through one mutex and two condition variables, which
 * lets a test act while a request is known to be in progress. Client state is shared by the whole
 * process, so each fixture test ends with Http::Shutdown.
 */
#include "platform/io/Http.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace Engine;
using namespace std::chrono_literals;

namespace {

// A local server on an ephemeral port. "/slow" holds its answer until Release() (or 5 s).
class HttpTest : public ::testing::Test {
protected:
    // The handlers run on the server's threads. Those that build a URL from port read it when a
    // request comes in, so registering them before the port is known is fine.
    void SetUp() override {
        server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            {
                std::unique_lock lock(mutex);
                // Set under the mutex before waiting, so a test that saw the arrival knows the
                // handler has reached this point.
                slowArrived = true;
                arrived.notify_all();
                released.wait_for(lock, 5s, [this] { return releaseSlow; });
            }
            res.set_content("late", "text/plain");
        });
        server.Get("/exact", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1000, 'x'), "text/plain");
        });
        // set_content sends a Content-Length, so the client can learn the size of this body before
        // reading it.
        server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(3 * 1000 * 1000, 'x'), "text/plain");
        });
        server.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& res) {
            // A chunked answer has no Content-Length, so the limit can only be noticed while the
            // data comes in. The provider is called again until done(): 46 chunks of 65536 bytes
            // pass the 3000000 mark, 3014656 bytes in all.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 3 * 1000 * 1000) {
                    sink.done();
                    return true;
                }
                const std::string chunk(64 * 1024, 'x');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server.Get("/to-ok", [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(Url("/ok")); });
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        // The redirect points at this server's own port, so something does listen there and a
        // refusal cannot come from a failed connection.
        server.Get("/to-ftp", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1:" + std::to_string(port) + "/ok");
        });
        server.Get("/to-localhost", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("http://localhost:" + std::to_string(port) + "/landing");
        });
        server.Get("/landing", [this](const httplib::Request&, httplib::Response& res) {
            ++landings;
            res.set_content("landed", "text/plain");
        });
        // Binding comes first because it yields the port; listen_after_bind then blocks for as
        // long as the server runs, hence the thread. The wait for is_running keeps a test, and its
        // TearDown, from starting before the accept loop does.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
    }

    // The order matters: the client drops its requests first, then Release wakes a "/slow" handler
    // that may still be waiting. Without it the join would last until that handler's 5 s ran out,
    // since the server waits for its running handlers before listen_after_bind returns.
    void TearDown() override {
        Http::Shutdown();
        Release();
        server.stop();
        thread.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // The flag is kept, not just signalled, so a release before the handler starts waiting is not
    // lost. It stays set for the rest of the test.
    void Release() {
        std::lock_guard lock(mutex);
        releaseSlow = true;
        released.notify_all();
    }

    // slowArrived is not cleared again, so this waits for the first arrival only. A failed ASSERT
    // returns from this helper, not from the test that called it.
    void WaitForSlowArrival() {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(arrived.wait_for(lock, 5s, [this] { return slowArrived; }));
    }

    // Polls like the frame loop until the request is done.
    static void PollUntilDone(const HttpRequest& request) {
        // The deadline turns a request that never completes into a failed assertion instead of a
        // test that hangs.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
            Http::Poll();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(request.IsDone());
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Guards slowArrived and releaseSlow, which the server's threads and the test's thread both
    // use.
    std::mutex mutex;
    std::condition_variable arrived, released;
    bool slowArrived = false;
    bool releaseSlow = false;
    // Counted on a server thread and read by the test without the mutex, hence atomic.
    std::atomic<int> landings{0};
};

}  // namespace

TEST_F(HttpTest, BlockingGetAnswers) {
    struct Case {
        const char* path;
        bool ok;
        long status;
        const char* body;
        const char* error;
    };
    // An HTTP error status still delivers the body the server sent, but with ok false and the
    // status as the error text. A followed redirect reports the final answer's 200, not the
    // redirect's own status.
    const Case cases[] = {
        {"/ok", true, 200, "hello", ""},
        {"/missing", false, 404, "no such page", "HTTP 404"},
        {"/to-ok", true, 200, "hello", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpResponse r = Http::GetBlocking(Url(c.path));
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.error, c.error);
    }
}

TEST_F(HttpTest, BodyLimitAbortsTheTransfer) {
    HttpOptions options;
    // "/exact" sends exactly 1000 bytes, so an off-by-one in the limit fails the first check.
    options.maxBytes = 1000;
    EXPECT_TRUE(Http::GetBlocking(Url("/exact"), options).ok);  // the limit itself is allowed
    for (const char* path : {"/huge", "/huge-chunked"}) {
        SCOPED_TRACE(path);
        const HttpResponse r = Http::GetBlocking(Url(path), options);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, "response too large");
        // What had arrived before the limit was hit is not handed out as a partial body.
        EXPECT_TRUE(r.body.empty());
    }
}

TEST_F(HttpTest, TotalTimeOutEndsASlowAnswer) {
    HttpOptions options;
    // The server would hold the answer for 5 s, so ending within 3 s shows that the 200 ms limit
    // did it, with room for a slow machine.
    options.totalTimeoutMs = 200;
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse r = Http::GetBlocking(Url("/slow"), options);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
}

TEST_F(HttpTest, ClosedConnectionIsAnError) {
    // A bare socket stands in for a server that accepts and hangs up without a word. The address
    // has port 0, so the system picks a free one and getsockname reads it back.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // GetBlocking holds this thread, so the accept needs another. The socket is already listening,
    // so a connection made before accept is called waits in the queue.
    std::thread closer([listener] {
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection >= 0) ::close(connection);
    });

    const HttpResponse r = Http::GetBlocking("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
    // Joined before the listener is closed, so the descriptor is not pulled from under a thread
    // still in accept.
    closer.join();
    ::close(listener);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(HttpTest, OnlyHttpAndHttpsAreFetched) {
    // Three schemes are asked for directly and two are reached by a redirect from an allowed URL,
    // so the rule has to hold at every hop, not just for the first URL. The empty URL must fail
    // with a reason too.
    const std::string urls[] = {"file:///etc/hostname", "ftp://127.0.0.1/ok", "gopher://127.0.0.1/",
                                Url("/to-file"), Url("/to-ftp"), ""};
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        const HttpResponse r = Http::GetBlocking(url);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.body.empty());
    }
}

// A redirect is the server's word: it may move within the host that was asked ("/to-ok" above), but
// not to another host, even one on the same machine; the request never reaches it.
TEST_F(HttpTest, ARedirectToAnotherHostIsRefused) {
    const HttpResponse blocking = Http::GetBlocking(Url("/to-localhost"));
    // Both ways of asking are tried, since the rule must hold for each.
    auto request = Http::Get(Url("/to-localhost"));
    PollUntilDone(*request);
    for (const HttpResponse& r : {blocking, request->Response()}) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, "redirect to another host refused");
        EXPECT_TRUE(r.body.empty());
    }
    // Each request that reaches "/landing" raises this count, so zero shows the redirect was
    // stopped before the request was sent, not after its answer.
    EXPECT_EQ(landings, 0);
}

TEST_F(HttpTest, AsyncRequestCompletesOnlyInPoll) {
    int calls = 0;
    std::thread::id calledOn;
    HttpResponse seen;
    // The plain locals captured by reference need no lock because the callback runs inside Poll,
    // on this thread; the thread id check below holds that to be so.
    auto request = Http::Get(Url("/ok"), {}, [&](const HttpResponse& r) {
        ++calls;
        calledOn = std::this_thread::get_id();
        seen = r;
    });
    std::this_thread::sleep_for(200ms);  // long enough for the worker to have finished
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(calls, 0);

    PollUntilDone(*request);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_TRUE(seen.ok);
    EXPECT_EQ(seen.body, "hello");
    EXPECT_EQ(request->Response().body, "hello");
    // A finished request is not reported a second time.
    Http::Poll();
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpTest, SlowRequestDoesNotHoldUpOthers) {
    auto slow = Http::Get(Url("/slow"));
    // The second request starts only once the first is held on the server, so the two really
    // overlap.
    WaitForSlowArrival();
    auto fast = Http::Get(Url("/ok"));
    PollUntilDone(*fast);
    EXPECT_TRUE(fast->Response().ok);
    EXPECT_FALSE(slow->IsDone());

    Release();
    PollUntilDone(*slow);
    EXPECT_EQ(slow->Response().body, "late");
}

TEST_F(HttpTest, ShutdownCancelsOpenRequestsWithoutCallingThem) {
    bool called = false;
    auto request = Http::Get(Url("/slow"), {}, [&](const HttpResponse&) { called = true; });
    WaitForSlowArrival();
    const auto start = std::chrono::steady_clock::now();
    Http::Shutdown();
    // The server would hold "/slow" for 5 s, so less than 3 s means Shutdown breaks off the
    // transfer instead of waiting for it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Response().ok);
    EXPECT_EQ(request->Response().error, "cancelled");
    // A poll after the shutdown must not deliver the cancelled request late; its callback captures
    // locals that could be gone by then.
    Http::Poll();
    EXPECT_FALSE(called);

    auto again = Http::Get(Url("/ok"));  // a new worker starts on demand
    PollUntilDone(*again);
    EXPECT_TRUE(again->Response().ok);
}

// A service retried every second reuses the request and transfer it let go of: nothing of one answer
// may show in the next.
TEST_F(HttpTest, ARequestLetGoOfIsReusedWithNothingOfTheLastAnswer) {
    struct Case {
        std::string url;
        bool ok;
        long status;  // -1: not checked
        const char* body;
        const char* error;  // null: any error but none
    };
    // The order is the point: a body is followed by another body, then by failures without one,
    // and a success comes last, so a leftover text, status or error from the step before would
    // show.
    const Case cases[] = {
        {Url("/ok"), true, 200, "hello", ""},
        {Url("/missing"), false, 404, "no such page", "HTTP 404"},
        {Url("/to-localhost"), false, -1, "", "redirect to another host refused"},
        {"http://127.0.0.1:9/", false, 0, "", nullptr},  // nothing listens
        {Url("/ok"), true, 200, "hello", ""},
    };
    // Kept only to compare addresses; the object belongs to the pointers that Get returns.
    const HttpRequest* first = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The pointer is let go of at the end of each pass, which is what makes the same object
        // available to the next Get.
        auto request = Http::Get(c.url);
        if (!first) first = request.get();
        EXPECT_EQ(request.get(), first) << "the request let go of is used again";
        // A reused request must not start out with the done state of its last use.
        EXPECT_FALSE(request->IsDone());
        EXPECT_EQ(request->Url(), c.url);
        PollUntilDone(*request);
        const HttpResponse& r = request->Response();
        EXPECT_EQ(r.ok, c.ok);
        if (c.status >= 0) {
            EXPECT_EQ(r.status, c.status);
        }
        EXPECT_EQ(r.body, c.body);
        if (c.error)
            EXPECT_EQ(r.error, c.error);
        else
            EXPECT_FALSE(r.error.empty());
    }
}

TEST(HttpBuildUrl, EncodesKeysAndValues) {
    using Query = std::vector<std::pair<std::string, std::string>>;
    // Letters, digits and "-._~" stay as they are; other bytes become %XX one by one, so the
    // two-byte \xc3\xa9 gives %C3%A9. A base that already has a query is continued with "&", and
    // an empty value keeps its "=".
    const std::tuple<std::string, Query, std::string> cases[] = {
        {"https://h/p", {}, "https://h/p"},
        {"https://h/promotions/cross.php", {{"platform", "android"}, {"app_id", "GP"}},
         "https://h/promotions/cross.php?platform=android&app_id=GP"},
        {"https://h/p", {{"a b", "x&y=z"}, {"u", "-._~"}}, "https://h/p?a%20b=x%26y%3Dz&u=-._~"},
        {"https://h/p", {{"q", "\xc3\xa9/?#+"}}, "https://h/p?q=%C3%A9%2F%3F%23%2B"},
        {"https://h/p?v=1", {{"k", ""}}, "https://h/p?v=1&k="},
    };
    for (const auto& [base, query, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(Http::BuildUrl(base, query), expected);
    }
}
