/*
 * Wraps one libcurl easy handle that serves many requests in turn. Reset prepares it; while the
 * transfer runs, libcurl hands body bytes to OnData and asks BeforeRequest about each request;
 * Finish then turns the outcome into an HttpResponse. The callbacks can only abort, so they leave
 * the reason in tooLarge_ or redirectRefusal_ for Finish. Reset must come before each reuse, since
 * it clears those along with the body.
 */
#include "platform/io/CurlTransfer.h"

#include "platform/io/NetworkAddress.h"

#include <mutex>

namespace Engine {
namespace {

constexpr const char* kTooLarge = "response too large";

// The URL's host in lower case into `host`; empty when it has none.
void HostOf(const char* url, std::string& host) {
    host.clear();
    CURLU* parsed = curl_url();
    char* text = nullptr;
    if (parsed != nullptr && curl_url_set(parsed, CURLUPART_URL, url, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &text, 0) == CURLUE_OK)
        host = text;
    // Both cleanup calls accept null, so every failure above takes this same way out, with host
    // left empty.
    curl_free(text);
    curl_url_cleanup(parsed);
    // Host names ignore case but Admit compares them exactly, so Example.COM and example.com must
    // come out equal.
    for (char& c : host)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

}  // namespace

void CurlTransfer::GlobalInit() {
    static std::once_flag once;
    // Threads that create their first transfers together wait here until the one setup is done.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlTransfer::CurlTransfer(const std::string& url, const HttpOptions& options) {
    GlobalInit();
    handle_ = curl_easy_init();
    Reset(url, options);
}

void CurlTransfer::Reset(const std::string& url, const HttpOptions& options) {
    // Stays false through every early return below, which makes Finish report setupError_ whatever
    // result it is given.
    ready_ = false;
    tooLarge_ = false;
    maxBytes_ = options.maxBytes;
    body_.clear();
    setupError_.clear();
    askedLocal_ = false;
    redirectRefusal_.clear();
    // Emptied so that no message from the previous transfer remains; Finish takes an empty buffer
    // as a sign to use curl's general text.
    errorBuffer_[0] = '\0';
    if (handle_ == nullptr) {
        setupError_ = "cannot create a transfer";
        return;
    }
    // This also drops every option, so the whole list below is set again each time.
    curl_easy_reset(handle_);  // keeps the handle's connections and its DNS cache
    HostOf(url.c_str(), askedHost_);
    const curl_off_t maxFileSize = static_cast<curl_off_t>(options.maxBytes);
    // Every option must take: a transfer without its limits is not started at all.
    const CURLcode results[] = {
        curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, errorBuffer_),
        curl_easy_setopt(handle_, CURLOPT_URL, url.c_str()),
        curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, "http,https"),
        curl_easy_setopt(handle_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"),
        curl_easy_setopt(handle_, CURLOPT_FOLLOWLOCATION, 1L),
        curl_easy_setopt(handle_, CURLOPT_MAXREDIRS, 5L),
        curl_easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs),
        curl_easy_setopt(handle_, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs),
        // Stops early when the server announces the size; OnData catches the rest.
        curl_easy_setopt(handle_, CURLOPT_MAXFILESIZE_LARGE, maxFileSize),
        curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L),
        curl_easy_setopt(handle_, CURLOPT_USERAGENT, "Vorlane"),
        curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnData),
        curl_easy_setopt(handle_, CURLOPT_WRITEDATA, this),
        curl_easy_setopt(handle_, CURLOPT_PREREQFUNCTION, &CurlTransfer::BeforeRequest),
        curl_easy_setopt(handle_, CURLOPT_PREREQDATA, this),
    };
    for (const CURLcode result : results) {
        if (result != CURLE_OK) {
            setupError_ = curl_easy_strerror(result);
            return;
        }
    }
    ready_ = true;
}

CurlTransfer::~CurlTransfer() {
    if (handle_ != nullptr) curl_easy_cleanup(handle_);
}

size_t CurlTransfer::OnData(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<CurlTransfer*>(self);
    const size_t bytes = size * count;
    // Compares with the room left, so no sum can overflow; body_ never exceeds the limit, so the
    // difference is never negative. With a limit of 100 and 90 bytes held, 10 more fit and 11
    // abort.
    if (bytes > transfer->maxBytes_ - transfer->body_.size()) {
        transfer->tooLarge_ = true;
        return 0;  // aborts the transfer
    }
    transfer->body_.append(data, bytes);
    return bytes;
}

// Runs before every request of the transfer, once connected: the first request and each redirect.
int CurlTransfer::BeforeRequest(void* self, char* connectedAddress, char*, int, int) {
    return static_cast<CurlTransfer*>(self)->Admit(connectedAddress) ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

bool CurlTransfer::Admit(const char* connectedAddress) {
    long redirects = 0;
    curl_easy_getinfo(handle_, CURLINFO_REDIRECT_COUNT, &redirects);
    const bool local = NetworkAddress::IsLocal(connectedAddress);
    // The first request is let through wherever it leads; it only records whether its address is
    // local, as the measure for later redirects.
    if (redirects == 0) {
        askedLocal_ = local;
        return true;
    }
    char* url = nullptr;
    curl_easy_getinfo(handle_, CURLINFO_EFFECTIVE_URL, &url);
    std::string host;
    if (url != nullptr) HostOf(url, host);
    // Only the host is compared, so a step from http to https on the same host passes. The address
    // is checked as well, because one name can resolve to different addresses.
    if (url == nullptr || host != askedHost_)
        redirectRefusal_ = "redirect to another host refused";
    else if (local && !askedLocal_)
        redirectRefusal_ = "redirect to a local address refused";
    return redirectRefusal_.empty();
}

void CurlTransfer::Finish(CURLcode result, HttpResponse& response) {
    response.ok = false;
    response.status = 0;
    response.body.clear();
    response.error.clear();
    if (!ready_) {
        response.error = setupError_;
        return;
    }
    // Read before the error checks, so a transfer that failed midway still reports the status it
    // had received.
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &response.status);
    // An abort by a callback reaches result as a general curl error, so the recorded reasons are
    // looked at first.
    if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
        response.error = kTooLarge;
        return;
    }
    if (!redirectRefusal_.empty()) {
        response.error = redirectRefusal_;
        return;
    }
    if (result != CURLE_OK) {
        response.error = errorBuffer_[0] != '\0' ? errorBuffer_ : curl_easy_strerror(result);
        return;
    }
    response.body.swap(body_);  // the transfer keeps the old buffer for its next use
    // The body is handed over for an HTTP error too: a 404 gives ok false, the error "HTTP 404"
    // and the server's page.
    response.ok = response.status >= 200 && response.status < 300;
    if (!response.ok) {
        response.error = "HTTP ";
        response.error += std::to_string(response.status);
    }
}

}  // namespace Engine
