#pragma once

#include "platform/io/HttpResponse.h"

#include <atomic>
#include <functional>
#include <string>

namespace Engine {

// An asynchronous GET. It becomes done on the main thread, in Http::Poll, never while game code runs.
class HttpRequest {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    HttpRequest(std::string url, Completion onDone);

    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // Meaningful once IsDone().
    const HttpResponse& Response() const { return response_; }
    const std::string& Url() const { return url_; }

private:
    friend class Http;
    friend class HttpWorker;

    // Readies a finished request that nobody holds any more for another GET, keeping its buffers.
    void Reuse(const std::string& url, Completion onDone);
    // Marks the answered request done and runs its completion once, on the main thread.
    void Complete();

    std::string url_;
    Completion onDone_;
    HttpResponse response_;
    std::atomic<bool> done_{false};
};

}  // namespace Engine
