#pragma once

#include "platform/io/HttpOptions.h"
#include "platform/io/HttpRequest.h"
#include "platform/io/HttpResponse.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// HTTP GET over libcurl. Only http and https are fetched, redirects included; every request has a
// connect and a total time-out and a body limit (over it: error "response too large").
class Http {
public:
    // Whether GetBlocking can wait for the network. A browser page may not block: there it answers
    // at once with the failure an unreachable server gives, and callers use Get instead.
    static bool CanBlock();
    // Blocks the calling thread (any thread) until the answer or a time-out.
    static HttpResponse GetBlocking(const std::string& url, const HttpOptions& options = {});

    // Runs on the background worker; the request becomes done, and onDone runs, inside Poll. A request
    // that nobody holds any more is reused, and so is its transfer: a GET repeated for as long as a
    // service is out of reach allocates nothing once warm (an onDone that fits std::function's buffer).
    static std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {},
                                            HttpRequest::Completion onDone = {});
    // Delivers finished requests; the frame loop calls it every frame on the main thread.
    static void Poll();
    // Cancels open requests (they become done with error "cancelled", without running onDone) and
    // joins the worker. Called at exit; a later Get starts a new worker.
    static void Shutdown();

    // base + "?" + key=value pairs joined by "&", keys and values percent-encoded (RFC 3986 unreserved
    // characters kept). No pairs: base unchanged.
    static std::string BuildUrl(std::string base, const std::vector<std::pair<std::string, std::string>>& query);
    // The same in place, so a caller that keeps its URL buffer builds it again without allocating.
    static void AppendQuery(std::string& url, const std::vector<std::pair<std::string, std::string>>& query);
};

}  // namespace Engine
