/*
 * Runs a coroutine that waits for an HTTP request against a local server while the test itself
 * steps the world, and checks that the routine goes on in a later frame with the answer at hand.
 */
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/Http.h"
#include "platform/core/WaitForRequest.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Engine;

namespace {

class Fetcher : public Component {
public:
    std::string url;
    std::string body;
    int framesWaited = 0;

    Routine Fetch() {
        auto request = Http::Get(url);
        const long startFrame = Time::frameCount();
        co_await WaitForRequest(request);
        framesWaited = static_cast<int>(Time::frameCount() - startFrame);
        body = request->Response().body;
    }
};

}  // namespace

TEST(WaitForRequest, ARoutineResumesOnTheFrameLoopOnceTheAnswerArrived) {
    LocalHttpServer local;
    // The delay lets the loop below step several frames before the answer can arrive.
    local.server.Get("/promo", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        res.set_content("{\"apps\":[]}", "application/json");
    });
    local.Start();

    World world;
    auto* fetcher = GameObject::Create("client")->AddComponent<Fetcher>();
    // Set before Fetch() is called, since the routine reads it for its request.
    fetcher->url = local.Url("/promo");
    fetcher->StartCoroutine(fetcher->Fetch());
    // The non-empty body is the sign of completion; the deadline turns an answer that never comes
    // into a failed check, not an endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (fetcher->body.empty() && std::chrono::steady_clock::now() < deadline) {
        world.Step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(fetcher->body, "{\"apps\":[]}");
    EXPECT_GE(fetcher->framesWaited, 1);  // it waited across frames, not by blocking
    Http::Shutdown();
}
