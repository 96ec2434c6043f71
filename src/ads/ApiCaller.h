#pragma once

#include "ads/WebServiceCallback.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/io/HttpResponse.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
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
    // Requests still open fail, as their routines stop here: their callers may be waiting to try again.
    void OnDisable() override;

    bool IsRequesting() const { return !open_.empty(); }
    // The HTTP status of the request that ended last; 0 when nothing answered it.
    long lastStatus() const { return lastStatus_; }
    // basicURL with the parameters in their order, percent-encoded; basicURL itself without any.
    std::string RequestUrl(const Parameters& parameters) const;

    // A short, printable excerpt of text from the network, fit for a log line.
    static std::string Excerpt(std::string_view text);

private:
    // The parsed body, or null when it was not JSON.
    using Reply = std::function<void(bool ok, const nlohmann::json* body)>;
    struct OpenRequest {
        uint64_t id;
        Reply reply;
    };

    void Send(const Parameters& parameters, Reply reply);
    Engine::Routine Request(std::string url, uint64_t id);
    void Finish(uint64_t id, bool ok, const nlohmann::json* body);
    void LogFailure(const Engine::HttpResponse& response);

    std::vector<OpenRequest> open_;
    uint64_t nextId_ = 0;
    int failuresInARow_ = 0;
    long lastStatus_ = 0;

    ENGINE_FIELDS(ApiCaller, Engine::Component, basicURL);
};

template <typename T>
void ApiCaller::CallApiWithResultType(const Parameters& parameters, WebServiceCallback<T> _callback) {
    auto resultObject = std::make_shared<T>();
    Send(parameters, [resultObject, callback = std::move(_callback)](bool ok, const nlohmann::json* body) {
        if (!ok) {
            if (callback) callback(false, nullptr);
            return;
        }
        // Members the answer lacks keep the record's defaults, and so does an answer that is no JSON.
        if (body) resultObject->FromJson(*body);
        if (callback) callback(true, resultObject.get());
    });
}
