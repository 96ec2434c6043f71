/*
 * Moves each request from the calling thread to a curl thread and back. Submit queues a job in
 * incoming_ and wakes the thread; Run starts it, drives it along with the others and, through
 * Complete, puts the answered request in finished_, where TakeFinished picks it up. The mutex
 * guards those two queues and stopping_, while active_ and idle_ need no lock because only the
 * thread uses them. If curl gives no multi handle there is no thread, and Submit answers with an
 * error itself.
 */
#include "platform/io/HttpWorker.h"

#include <algorithm>
#include <cstddef>

namespace Engine {
namespace {

// Only an upper bound on a wait: Submit and Stop end it early with curl_multi_wakeup.
constexpr int kIdleWaitMs = 1000;
constexpr size_t kMaxIdleTransfers = 4;
constexpr const char* kCancelled = "cancelled";

}  // namespace

HttpWorker::HttpWorker() {
    CurlTransfer::GlobalInit();
    multi_ = curl_multi_init();
    if (multi_ != nullptr) thread_ = std::thread([this] { Run(); });
}

HttpWorker::~HttpWorker() {
    // The thread must have ended before the multi handle it uses is freed.
    if (thread_.joinable()) Stop();
    if (multi_ != nullptr) curl_multi_cleanup(multi_);
}

void HttpWorker::Submit(std::shared_ptr<HttpRequest> request, const HttpOptions& options) {
    std::lock_guard lock(mutex_);
    if (multi_ == nullptr) {
        request->response_.error = "cannot start the request worker";
        finished_.push_back(std::move(request));
        return;
    }
    incoming_.push_back({std::move(request), options, nullptr});
    curl_multi_wakeup(multi_);
}

void HttpWorker::TakeFinished(std::vector<std::shared_ptr<HttpRequest>>& out) {
    std::lock_guard lock(mutex_);
    if (!finished_.empty()) out.swap(finished_);
}

std::vector<std::shared_ptr<HttpRequest>> HttpWorker::Stop() {
    {
        std::lock_guard lock(mutex_);
        // Nothing sets this back, so a stopped worker cannot run again; Http makes a new one.
        stopping_ = true;
    }
    if (multi_ != nullptr) curl_multi_wakeup(multi_);
    if (thread_.joinable()) thread_.join();

    // The thread has already cancelled its active jobs; what is left in incoming_ came after its
    // last look at the queue.
    std::lock_guard lock(mutex_);
    for (Job& job : incoming_) {
        job.request->response_.error = kCancelled;
        finished_.push_back(std::move(job.request));
    }
    incoming_.clear();
    return std::move(finished_);
}

void HttpWorker::Start(Job& job) {
    if (idle_.empty()) {
        job.transfer = std::make_unique<CurlTransfer>(job.request->Url(), job.options);
    } else {
        job.transfer = std::move(idle_.back());
        idle_.pop_back();
        job.transfer->Reset(job.request->Url(), job.options);
    }
    CURL* handle = job.transfer->Handle();
    // A failed start is answered like any other transfer, so the request still reaches finished_.
    if (handle == nullptr || curl_multi_add_handle(multi_, handle) != CURLM_OK) {
        Complete(job, CURLE_FAILED_INIT);
        return;
    }
    active_.push_back(std::move(job));
}

void HttpWorker::Complete(Job& job, CURLcode result) {
    // Written without the lock: the response belongs to this thread until the request is in
    // finished_. A transfer that finds idle_ full is destroyed along with its job.
    job.transfer->Finish(result, job.request->response_);
    if (idle_.size() < kMaxIdleTransfers) idle_.push_back(std::move(job.transfer));
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(job.request));
}

void HttpWorker::Run() {
    std::vector<Job> arrivals;
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            // Taking the whole queue at once lets Start run unlocked, which it must, because a
            // failed start calls Complete and that takes the same mutex.
            arrivals.swap(incoming_);
        }
        for (Job& job : arrivals) Start(job);
        arrivals.clear();

        int running = 0;
        curl_multi_perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            const auto it = std::find_if(active_.begin(), active_.end(), [&](const Job& job) {
                return job.transfer->Handle() == message->easy_handle;
            });
            if (it == active_.end()) continue;
            // Copied first, because curl's message is no longer valid once its handle is removed.
            const CURLcode result = message->data.result;
            curl_multi_remove_handle(multi_, it->transfer->Handle());
            Complete(*it, result);
            active_.erase(it);
        }
        // A wakeup sent before this call is not lost: curl then returns from the poll at once.
        curl_multi_poll(multi_, nullptr, 0, kIdleWaitMs, nullptr);
    }
    for (Job& job : active_) {
        curl_multi_remove_handle(multi_, job.transfer->Handle());
        job.request->response_ = HttpResponse{};
        job.request->response_.error = kCancelled;
        std::lock_guard lock(mutex_);
        finished_.push_back(std::move(job.request));
    }
    active_.clear();
}

}  // namespace Engine
