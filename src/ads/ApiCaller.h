#pragma once

#include "ads/WebServiceCallback.h"
#include "platform/core/Component.h"
#include "platform/core/PoolAllocator.h"
#include "platform/io/HttpResponse.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A client of a small JSON web service: GETs basicURL with query parameters, waits for the answer
// across frames and fills a record of the caller's type from the JSON body. Several requests may be
// open at once; each has its own record and callback, called exactly once.
//
// A service that cannot be reached is logged at info level, the first time and then every 60th
// failure in a row: a player without the network is not an error, and retries must not flood the log.
// A service that answers with an error status, or more than kMaxAnswerBytes, is logged as an error,
// at the same rate.
//
// A request that fails allocates nothing once the client has made one before: the callback's holder
// is pooled, the URL is built in a kept buffer and the answer arrives through the request's own
// completion, so a service retried every second does not touch the heap.
class ApiCaller : public Engine::Component {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    static constexpr size_t kMaxAnswerBytes = 256 * 1024;
    static constexpr int kFailuresPerLogLine = 60;

    std::string basicURL;

    ApiCaller() = default;
    // A copy has the base URL, not the original's open requests.

    // A new object named "ApiCaller" carrying a client of `url`.
    static ApiCaller* Create(const std::string& url);

    template <typename T>
    void CallApiWithResultType(const Parameters& parameters, WebServiceCallback<T> _callback);

    void DestroyObject();
    // Requests still open fail here, and their answers are dropped: their callers may be waiting to try again.
    void OnDisable() override;

    bool IsRequesting() const { return !open_.empty(); }
    // The HTTP status of the request that ended last; 0 when nothing answered it.
    long lastStatus() const { return lastStatus_; }
    // basicURL with the parameters in their order, percent-encoded; basicURL itself without any.
    std::string RequestUrl(const Parameters& parameters) const;

    // A short, printable excerpt of text from the network, fit for a log line.
    static std::string Excerpt(std::string_view text);

private:
    // Calls the caller's callback, a WebServiceCallback of the record type; body is the parsed answer,
    // or null when it was not JSON.
    using Deliver = void (*)(const void* callback, bool ok, const nlohmann::json* body);
    struct OpenRequest {
        uint64_t id;
        std::shared_ptr<const void> callback;
        Deliver deliver;
    };

    template <typename T>
    static void DeliverRecord(const void* callback, bool ok, const nlohmann::json* body);
    void Send(const Parameters& parameters, std::shared_ptr<const void> callback, Deliver deliver);
    void OnAnswer(uint64_t id, const Engine::HttpResponse& response);
    void Finish(uint64_t id, bool ok, const nlohmann::json* body);
    void LogFailure(const Engine::HttpResponse& response);

    std::vector<OpenRequest> open_;
    std::string url_;  // the request being sent, built here to keep its buffer
    std::string logLine_;
    uint64_t nextId_ = 0;
    int failuresInARow_ = 0;
    long lastStatus_ = 0;

    ENGINE_FIELDS(ApiCaller, Engine::Component, basicURL);
};

template <typename T>
void ApiCaller::CallApiWithResultType(const Parameters& parameters, WebServiceCallback<T> _callback) {
    using Callback = WebServiceCallback<T>;
    Send(parameters, std::allocate_shared<Callback>(Engine::PoolAllocator<Callback>{}, std::move(_callback)),
         &ApiCaller::DeliverRecord<T>);
}

template <typename T>
void ApiCaller::DeliverRecord(const void* callback, bool ok, const nlohmann::json* body) {
    const auto& call = *static_cast<const WebServiceCallback<T>*>(callback);
    if (!call) return;
    if (!ok) {
        call(false, nullptr);
        return;
    }
    // Members the answer lacks keep the record's defaults, and so does an answer that is no JSON.
    T record;
    if (body) record.FromJson(*body);
    call(true, &record);
}
