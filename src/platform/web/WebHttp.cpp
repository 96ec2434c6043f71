// Http over the browser's fetch, for the web build. Nothing ever blocks the page: a GET completes
// from the browser's event loop between frames and is delivered in Http::Poll, as on the desktop.
#include "platform/io/Http.h"

#include "platform/web/MainThreadPump.h"

#include <emscripten.h>

#include <cstdlib>
#include <unordered_map>

namespace Engine {
namespace {

struct Answer {
    int id = 0;
    HttpResponse response;
};

struct HttpState {
    int nextId = 1;
    std::unordered_map<int, std::shared_ptr<HttpRequest>> open;
    std::vector<Answer> answers;  // arrived between frames, delivered by the next Poll
    std::vector<std::shared_ptr<HttpRequest>> delivering;  // reused so Poll allocates nothing
};

HttpState& State() {
    static HttpState state;
    return state;
}

}  // namespace

// The answer of fetch: status 0 with an error text for a transport failure.
extern "C" EMSCRIPTEN_KEEPALIVE void VorlaneHttpDone(int id, int status, char* body, int size, char* error) {
    Answer answer;
    answer.id = id;
    HttpResponse& response = answer.response;
    response.status = status;
    if (body) response.body.assign(body, static_cast<size_t>(size));
    response.ok = error == nullptr && status >= 200 && status < 300;
    response.error = error ? error : response.ok ? "" : "HTTP " + std::to_string(status);
    State().answers.push_back(std::move(answer));
    std::free(body);
    std::free(error);
}

namespace {

// Only http and https; a body over the limit is dropped as the desktop's is, and a redirect may not
// leave the host that was asked. fetch has no connect phase of its own: no response headers by the
// connect time-out count as a failed connection. The total time-out covers the whole answer, body
// included. Time-outs carry the desktop's texts.
EM_JS(void, vorlane_http_get, (int id, const char* urlText, int connectTimeoutMs, int totalTimeoutMs, int maxBytes), {
    const url = UTF8ToString(urlText);
    const copy = (text) => {
        const size = lengthBytesUTF8(text) + 1;
        const ptr = _malloc(size);
        stringToUTF8(text, ptr, size);
        return ptr;
    };
    const fail = (text) => _VorlaneHttpDone(id, 0, 0, 0, copy(text));
    let asked;
    try { asked = new URL(url); } catch (e) { setTimeout(() => fail("malformed URL"), 0); return; }
    if (asked.protocol !== "http:" && asked.protocol !== "https:") { setTimeout(() => fail("scheme not allowed"), 0); return; }
    if (typeof fetch !== "function") { setTimeout(() => fail("no fetch in this runtime"), 0); return; }
    const abort = new AbortController();
    (Module.vorlaneHttpAborts = Module.vorlaneHttpAborts || new Map()).set(id, abort);
    const started = Date.now();
    let received = 0;
    const connectTimer = setTimeout(() => abort.abort("connect"), connectTimeoutMs);
    const totalTimer = setTimeout(() => abort.abort("timeout"), totalTimeoutMs);
    const abortText = () => {
        const elapsed = Date.now() - started;
        switch (abort.signal.reason) {
            case "cancelled": return "cancelled";
            case "connect": return "Connection timed out after " + elapsed + " milliseconds";
            default: return "Operation timed out after " + elapsed + " milliseconds with " + received + " bytes received";
        }
    };
    const done = (status, bytes, error) => {
        clearTimeout(connectTimer);
        clearTimeout(totalTimer);
        Module.vorlaneHttpAborts.delete(id);
        if (error !== null) { _VorlaneHttpDone(id, status, 0, 0, copy(error)); return; }
        const ptr = _malloc(bytes.length + 1);
        HEAPU8.set(bytes, ptr);
        _VorlaneHttpDone(id, status, ptr, bytes.length, 0);
    };
    (async () => {
        const response = await fetch(url, {redirect: "follow", signal: abort.signal, credentials: "omit"});
        clearTimeout(connectTimer);
        if (response.redirected && new URL(response.url).host !== asked.host) return done(0, null, "redirect to another host refused");
        const reader = response.body.getReader();
        const parts = [];
        for (;;) {
            const chunk = await reader.read();
            if (chunk.done) break;
            const value = chunk.value;
            received += value.length;
            if (received > maxBytes) { abort.abort("too large"); return done(response.status, null, "response too large"); }
            parts.push(value);
        }
        const bytes = new Uint8Array(received);
        let at = 0;
        for (const part of parts) { bytes.set(part, at); at += part.length; }
        done(response.status, bytes, null);
    })().catch((e) => done(0, null, abort.signal.aborted ? abortText() : String(e && e.message || e)));
});

EM_JS(void, vorlane_http_cancel_all, (), {
    if (!Module.vorlaneHttpAborts) return;
    for (const abort of Module.vorlaneHttpAborts.values()) abort.abort("cancelled");
});

}  // namespace

bool Http::CanBlock() { return false; }

HttpResponse Http::GetBlocking(const std::string& url, const HttpOptions&) {
    // A page may not wait for the network; callers that need an answer at once get the failure they
    // get from an unreachable server.
    HttpResponse response;
    response.error = "blocking requests are not available in the browser (" + url + ")";
    return response;
}

std::shared_ptr<HttpRequest> Http::Get(const std::string& url, const HttpOptions& options,
                                       HttpRequest::Completion onDone) {
    HttpState& state = State();
    auto request = std::make_shared<HttpRequest>(url, std::move(onDone));
    const int id = state.nextId++;
    state.open.emplace(id, request);
    vorlane_http_get(id, url.c_str(), static_cast<int>(options.connectTimeoutMs), static_cast<int>(options.totalTimeoutMs),
                     static_cast<int>(options.maxBytes));
    return request;
}

void Http::Poll() {
    MainThreadPump::Run();
    HttpState& state = State();
    if (state.answers.empty()) return;
    for (Answer& answer : state.answers) {
        const auto it = state.open.find(answer.id);
        if (it == state.open.end()) continue;  // cancelled
        it->second->response_ = std::move(answer.response);
        state.delivering.push_back(std::move(it->second));
        state.open.erase(it);
    }
    state.answers.clear();
    for (const auto& request : state.delivering) request->Complete();
    state.delivering.clear();
}

void Http::Shutdown() {
    HttpState& state = State();
    vorlane_http_cancel_all();
    for (auto& [id, request] : state.open) {
        request->onDone_ = nullptr;
        request->response_.error = "cancelled";
        request->done_.store(true, std::memory_order_release);
    }
    state.open.clear();
    state.answers.clear();
}

}  // namespace Engine
