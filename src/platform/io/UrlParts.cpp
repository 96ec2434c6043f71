/*
 * Lets libcurl parse the URL, then copies out whether it names a user or password and which host
 * it has. The handle and the strings libcurl returns have small owners, so every return path frees
 * them.
 */
#include "platform/io/UrlParts.h"

#include <curl/curl.h>

#include <memory>

namespace Engine {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

struct CurlText {
    char* text = nullptr;
    ~CurlText() { curl_free(text); }
};

bool Has(CURLU* url, CURLUPart part) {
    CurlText value;
    return curl_url_get(url, part, &value.text, 0) == CURLUE_OK;
}

}  // namespace

UrlParts UrlParts::Read(const std::string& url) {
    UrlParts parts;
    const std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed) {
        parts.error = "out of memory";
        return parts;
    }
    // The flag admits schemes libcurl cannot transfer, such as market; without it they would fail
    // here.
    if (const CURLUcode code = curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME);
        code != CURLUE_OK) {
        parts.error = curl_url_strerror(code);
        return parts;
    }
    parts.hasUserInfo = Has(parsed.get(), CURLUPART_USER) || Has(parsed.get(), CURLUPART_PASSWORD);
    CurlText host;
    if (curl_url_get(parsed.get(), CURLUPART_HOST, &host.text, 0) == CURLUE_OK) parts.host = host.text;
    return parts;
}

}  // namespace Engine
