#include "platform/io/Http.h"

#include "platform/io/CurlTransfer.h"
#include "platform/io/HttpWorker.h"

#include <mutex>

namespace Engine {
namespace {

struct HttpState {
    std::mutex mutex;
    std::unique_ptr<HttpWorker> worker;
    std::vector<std::shared_ptr<HttpRequest>> delivering;  // reused so Poll allocates nothing
    // Every request Get made; one that only this list still holds is reused, so a retry allocates nothing.
    std::vector<std::shared_ptr<HttpRequest>> requests;
    bool polling = false;
};

constexpr size_t kMaxKeptRequests = 8;

HttpState& State() {
    static HttpState state;
    return state;
}

// A kept request that nobody else holds: its caller let go of it and the worker is done with it.
std::shared_ptr<HttpRequest> TakeIdle(const HttpState& state) {
    for (const std::shared_ptr<HttpRequest>& request : state.requests)
        if (request.use_count() == 1) return request;
    return nullptr;
}

}  // namespace

bool Http::CanBlock() { return true; }

HttpResponse Http::GetBlocking(const std::string& url, const HttpOptions& options) {
    CurlTransfer transfer(url, options);
    CURL* handle = transfer.Handle();
    HttpResponse response;
    transfer.Finish(handle != nullptr ? curl_easy_perform(handle) : CURLE_FAILED_INIT, response);
    return response;
}

std::shared_ptr<HttpRequest> Http::Get(const std::string& url, const HttpOptions& options,
                                       HttpRequest::Completion onDone) {
    HttpState& state = State();
    std::lock_guard lock(state.mutex);
    std::shared_ptr<HttpRequest> request = TakeIdle(state);
    if (request) {
        request->Reuse(url, std::move(onDone));
    } else {
        request = std::make_shared<HttpRequest>(url, std::move(onDone));
        if (state.requests.size() < kMaxKeptRequests) state.requests.push_back(request);
    }
    if (!state.worker) state.worker = std::make_unique<HttpWorker>();
    state.worker->Submit(request, options);
    return request;
}

void Http::Poll() {
    HttpState& state = State();
    {
        std::lock_guard lock(state.mutex);
        if (!state.worker || state.polling) return;
        state.worker->TakeFinished(state.delivering);
        if (state.delivering.empty()) return;
        state.polling = true;
    }
    // Completions run unlocked: they may start new requests.
    for (const auto& request : state.delivering) request->Complete();
    std::lock_guard lock(state.mutex);
    state.delivering.clear();
    state.polling = false;
}

void Http::Shutdown() {
    HttpState& state = State();
    std::unique_ptr<HttpWorker> worker;
    {
        std::lock_guard lock(state.mutex);
        worker = std::move(state.worker);
    }
    if (!worker) return;
    for (const auto& request : worker->Stop()) {
        request->onDone_ = nullptr;
        request->done_.store(true, std::memory_order_release);
    }
}

}  // namespace Engine
