#pragma once

#include "platform/io/CurlTransfer.h"
#include "platform/io/HttpOptions.h"
#include "platform/io/HttpRequest.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

// One background thread running every asynchronous request at once on a curl multi handle, so a
// slow server does not hold up the others. Finished requests wait for the main thread to take them.
class HttpWorker {
public:
    HttpWorker();
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void Submit(std::shared_ptr<HttpRequest> request, const HttpOptions& options);
    // Swaps the finished requests into `out` (expected empty), keeping both buffers' capacity.
    void TakeFinished(std::vector<std::shared_ptr<HttpRequest>>& out);
    // Cancels what is still running, joins the thread and answers every request not yet taken;
    // those that had not finished carry the error "cancelled".
    std::vector<std::shared_ptr<HttpRequest>> Stop();

private:
    struct Job {
        std::shared_ptr<HttpRequest> request;
        HttpOptions options;
        std::unique_ptr<CurlTransfer> transfer;
    };

    void Run();
    void Start(Job& job);
    void Complete(Job& job, CURLcode result);

    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::vector<Job> incoming_;
    std::vector<std::shared_ptr<HttpRequest>> finished_;
    bool stopping_ = false;
    std::vector<Job> active_;  // worker thread only
    // Ended transfers kept for the next requests, so a retry makes no new one; worker thread only.
    std::vector<std::unique_ptr<CurlTransfer>> idle_;
    std::thread thread_;
};

}  // namespace Engine
