#pragma once

#include "platform/io/HttpOptions.h"
#include "platform/io/HttpResponse.h"

#include <curl/curl.h>

#include <string>

namespace Engine {

// One GET on a curl easy handle, configured the same way for blocking and asynchronous use:
// http and https only (redirects included), time-outs, a size limit on the body. A redirect may not
// leave the host that was asked, nor lead to a local address (NetworkAddress) unless the asked host
// was one: a server's answer cannot send the game to other machines or into its own network.
class CurlTransfer {
public:
    CurlTransfer(const std::string& url, const HttpOptions& options);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Sets the transfer up again for another GET on the same handle, keeping its buffers.
    void Reset(const std::string& url, const HttpOptions& options);

    // Null when curl could not set the transfer up; Finish then explains.
    CURL* Handle() const { return ready_ ? handle_ : nullptr; }
    // Writes the answer from curl's result into `response`, reusing its buffers; call once, after the
    // transfer ended.
    void Finish(CURLcode result, HttpResponse& response);

    static void GlobalInit();

private:
    static size_t OnData(char* data, size_t size, size_t count, void* self);
    static int BeforeRequest(void* self, char* connectedAddress, char* localAddress, int remotePort, int localPort);
    // Whether the request about to be sent may go; a refused redirect keeps its reason.
    bool Admit(const char* connectedAddress);

    CURL* handle_ = nullptr;
    bool ready_ = false;
    bool tooLarge_ = false;
    size_t maxBytes_ = 0;
    std::string body_;
    std::string setupError_;
    std::string askedHost_;
    bool askedLocal_ = false;
    std::string redirectRefusal_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace Engine
