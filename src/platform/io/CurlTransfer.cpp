#include "platform/io/CurlTransfer.h"

#include <mutex>

namespace Engine {
namespace {

constexpr const char* kTooLarge = "response too large";

}  // namespace

void CurlTransfer::GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlTransfer::CurlTransfer(const std::string& url, const HttpOptions& options) : maxBytes_(options.maxBytes) {
    GlobalInit();
    handle_ = curl_easy_init();
    if (handle_ == nullptr) {
        setupError_ = "cannot create a transfer";
        return;
    }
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
    if (bytes > transfer->maxBytes_ - transfer->body_.size()) {
        transfer->tooLarge_ = true;
        return 0;  // aborts the transfer
    }
    transfer->body_.append(data, bytes);
    return bytes;
}

HttpResponse CurlTransfer::Finish(CURLcode result) {
    HttpResponse response;
    if (!ready_) {
        response.error = setupError_;
        return response;
    }
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &response.status);
    if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
        response.error = kTooLarge;
        return response;
    }
    if (result != CURLE_OK) {
        response.error = errorBuffer_[0] != '\0' ? errorBuffer_ : curl_easy_strerror(result);
        return response;
    }
    response.body = std::move(body_);
    response.ok = response.status >= 200 && response.status < 300;
    if (!response.ok) response.error = "HTTP " + std::to_string(response.status);
    return response;
}

}  // namespace Engine
