// The cross-promotion service's answer as the menu's button takes it: read as JSON, mapped onto the
// list of apps, one app chosen by weight, its store link opened only when the address is allowed, and
// the answer's excerpt in the log printable.
#include "FuzzSupport.h"

#include "ads/ApiCaller.h"
#include "ads/CrossPormotionAd.h"
#include "ads/CrossPormotionApps.h"
#include "platform/io/Application.h"
#include "platform/io/Json.h"
#include "platform/io/LogCapture.h"

#include <climits>

namespace {

// Accepts any byte from 0x20 up except 0x7f, so the bytes of multi-byte UTF-8 characters pass. The
// cast matters where char is signed: without it those bytes would be negative and count as control
// characters.
bool Printable(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

bool AllowedScheme(std::string_view url) {
    std::string lower(url.substr(0, 9));
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower.starts_with("https://") || lower.starts_with("http://") || lower.starts_with("market://");
}

// The expected length of the app list, worked out apart from FromJson. Entries that are not
// objects do not count, so {"apps":[{},3,{}]} gives 2, and a root or "apps" of the wrong type
// gives 0.
size_t ObjectsIn(const nlohmann::json& root) {
    if (!root.is_object() || !root.contains("apps") || !root["apps"].is_array()) return 0;
    size_t n = 0;
    for (const nlohmann::json& entry : root["apps"]) n += entry.is_object();
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = FuzzSupport::AsText(data, size);
    const std::string excerpt = ApiCaller::Excerpt(text);
    FUZZ_CHECK(Printable(excerpt), "an answer's excerpt has no control characters");
    FUZZ_CHECK(excerpt.size() <= 300 + 32, "an answer's excerpt is short");
    // Checked only for valid input, since an excerpt of broken UTF-8 may well be broken too.
    if (FuzzSupport::IsValidUtf8(text)) FUZZ_CHECK(FuzzSupport::IsValidUtf8(excerpt), "an excerpt is cut between characters");

    // The capture has to start before Parse, because the error count at the end includes the one
    // error for a body that is not JSON.
    Engine::LogCapture log;
    CrossPormotionApps answer;
    const std::optional<nlohmann::json> body = Engine::Json::Parse(text);
    if (body) answer.FromJson(*body);
    FUZZ_CHECK(answer.apps.size() == (body ? ObjectsIn(*body) : 0), "every listed app is kept, nothing else");

    for (const int r : {INT_MIN, -1, 0, 1, 29, 30, 50, 99, 100, INT_MAX}) {
        const size_t chosen = CrossPormotionAd::ChooseApp(answer.apps, r);
        // Called for an empty list too, which it must survive, but there the result is no index
        // and is not checked.
        if (answer.apps.empty()) continue;
        FUZZ_CHECK(chosen < answer.apps.size(), "the chosen app is one of the list");
        FUZZ_CHECK(chosen == 0 || answer.apps[chosen].probability > 0, "an app without weight is chosen only as the fallback");
    }

    std::vector<std::string> opened;
    // The opener records instead of opening and reports success, so a false from OpenURL below
    // means the address was refused.
    Engine::Application::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    int refused = 0;
    for (const CrossPormotionItemWebServiceResult& app : answer.apps) {
        const size_t before = opened.size();
        const bool ok = Engine::Application::OpenURL(app.downloadUrl);
        FUZZ_CHECK(ok == (opened.size() == before + 1), "a link is opened exactly when it is allowed");
        if (!ok) ++refused;
        if (ok) FUZZ_CHECK(AllowedScheme(app.downloadUrl) && Printable(app.downloadUrl), "only web and store links open");
    }
    // The opener holds a reference to the local list, so it must be gone before this function
    // returns.
    Engine::Application::SetUrlOpener({});
    // One error for each refused link, plus one if the body was not JSON: two refused links in a
    // valid answer make exactly 2.
    FUZZ_CHECK(log.Count(Engine::LogLevel::Error) == refused + (body ? 0 : 1), "every refusal and garbage is logged");
    for (const Engine::LogLine& line : log.Lines()) FUZZ_CHECK(Printable(line.message), "log lines have no control characters");
    return 0;
}
