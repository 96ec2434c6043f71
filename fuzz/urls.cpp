// A URL as a server's answer, the consent text or a setting hands it to the system: the allow-list
// opens it exactly when it says so, and what it opens is a web or store link that libcurl's parser
// reads with a plain host and no user-info, the input's own text but for the scheme's case.
#include "FuzzSupport.h"

#include "platform/io/Application.h"
#include "platform/io/DesktopUrlOpener.h"
#include "platform/io/LogCapture.h"
#include "platform/io/UrlAllowList.h"

#include <curl/curl.h>

#include <algorithm>

namespace {

// Only control bytes and DEL count as unprintable, and an empty text passes. The cast matters
// where char is signed: byte 0xC3 would otherwise be negative, fall below 0x20 and make UTF-8 text
// fail.
bool Printable(std::string_view text) {
    return std::ranges::none_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

bool IsLower(std::string_view text) {
    return std::ranges::none_of(text, [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::string WithUpperScheme(std::string_view url) {
    std::string out(url);
    for (size_t i = 0; i < out.size() && out[i] != ':'; ++i)
        if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
    return out;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::ranges::equal(a, b, [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// libcurl's own reading of an opened URL.
void CheckParsed(const std::string& url) {
    CURLU* parsed = curl_url();
    // The flag lets libcurl take a scheme it has no protocol for; without it a market link would
    // fail to parse here.
    FUZZ_CHECK(curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK,
               "an opened URL parses");
    char* part = nullptr;
    FUZZ_CHECK(curl_url_get(parsed, CURLUPART_USER, &part, 0) == CURLUE_NO_USER, "an opened URL has no user");
    FUZZ_CHECK(curl_url_get(parsed, CURLUPART_PASSWORD, &part, 0) == CURLUE_NO_PASSWORD, "an opened URL has no password");
    FUZZ_CHECK(curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK && part != nullptr && *part != '\0',
               "an opened URL has a host");
    const std::string_view host = part;
    // An IPv6 host comes back in its brackets, as "[::1]", and its colons would fail the name
    // test. front() is defined because the check above has ruled out an empty host.
    const bool literal = host.front() == '[';
    const bool name = std::ranges::all_of(host, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    });
    FUZZ_CHECK(literal || name, "an opened host is an ASCII name or an address literal");
    // host is a view into this buffer, so the buffer is released after the last use of host.
    curl_free(part);
    curl_url_cleanup(parsed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view url = FuzzSupport::AsText(data, size);
    std::vector<std::string> opened;
    // The opener refers to the local vector, so it is taken out again before this function
    // returns. It reports success, which leaves a refusal to the allow-list.
    Engine::Application::SetUrlOpener([&opened](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    // Covers both calls below: the single line of a refusal is counted over Check and OpenURL
    // together.
    Engine::LogCapture log;
    const Engine::UrlAllowList::Verdict verdict = Engine::UrlAllowList::Check(url);
    const bool ok = Engine::Application::OpenURL(url);
    Engine::Application::SetUrlOpener({});

    FUZZ_CHECK(ok == (verdict.refusal == nullptr), "a URL opens exactly when the allow-list allows it");
    FUZZ_CHECK(ok == (opened.size() == 1), "an allowed URL reaches the opener once, a refused one never");
    if (!ok) {
        FUZZ_CHECK(log.Lines().size() == 1 && log.Count(Engine::LogLevel::Error) == 1, "a refusal is one logged error");
        FUZZ_CHECK(Printable(log.Lines()[0].message) && log.Lines()[0].message.size() < 1024,
                   "a refusal's log line is short and printable");
        FUZZ_CHECK(verdict.url.empty(), "a refused URL has nothing to open");
        return 0;
    }
    FUZZ_CHECK(log.Lines().empty(), "an allowed URL logs nothing");
    const std::string& target = opened[0];
    FUZZ_CHECK(target == verdict.url, "the opener gets the allow-list's URL");
    // Bytes from 0x80 up fail whether char is signed or not: they are either negative or above
    // 0x7f.
    FUZZ_CHECK(std::ranges::all_of(target, [](char c) { return c > 0x20 && c < 0x7f; }),
               "an opened URL is printable ASCII without spaces");
    const size_t colon = target.find(':');
    const std::string_view scheme = std::string_view(target).substr(0, colon);
    FUZZ_CHECK(scheme == "https" || scheme == "http" || scheme == "market", "only web and store links open");
    FUZZ_CHECK(IsLower(scheme), "the scheme is opened in lower case");
    FUZZ_CHECK(EqualIgnoringCase(target.substr(0, colon), url.substr(0, colon)) && target.substr(colon) == url.substr(colon),
               "the URL opens as given but for the scheme's case");
    FUZZ_CHECK(target.compare(colon, 3, "://") == 0 && target.size() > colon + 3 &&
                   std::string_view("/?#").find(target[colon + 3]) == std::string_view::npos,
               "an authority follows the scheme");
    CheckParsed(target);
    FUZZ_CHECK(Engine::UrlAllowList::Check(target).url == target, "normalising twice changes nothing");
    FUZZ_CHECK(Engine::UrlAllowList::Check(WithUpperScheme(url)).url == target, "the scheme's case changes nothing");
    const std::string web = Engine::DesktopUrlOpener::WebAddressFor(target);
    // A market link other than a details link has to come back unchanged.
    FUZZ_CHECK(web == target || (target.starts_with("market://details") && web.starts_with("https://play.google.com/")),
               "only store links are rewritten, to the store's web page");
    return 0;
}
