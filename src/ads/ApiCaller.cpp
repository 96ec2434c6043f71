/*
 * Sends GET requests and hands each outcome to its callback through a type-erased function
 * pointer. Send enters a request in open_ under a fresh id, and Finish takes it out again before
 * delivering. Whether an id is still in open_ decides if an answer counts: OnDisable empties the
 * list, so an answer that arrives later finds no entry and is ignored.
 */
#include "ads/ApiCaller.h"

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/io/Http.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/LogText.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr size_t kExcerptBytes = 300;

}  // namespace

ApiCaller* ApiCaller::Create(const std::string& url) {
    auto* caller = Engine::GameObject::Create("ApiCaller")->AddComponent<ApiCaller>();
    caller->basicURL = url;
    return caller;
}

void ApiCaller::DestroyObject() { Engine::Destroy(gameObject()); }

void ApiCaller::OnDisable() {
    // The list is moved out first because a callback may send again, which appends to open_ and
    // would upset a loop running over it.
    std::vector<OpenRequest> open = std::move(open_);
    open_.clear();
    for (const OpenRequest& request : open) request.deliver(request.callback.get(), false, nullptr);
}

std::string ApiCaller::RequestUrl(const Parameters& parameters) const { return Engine::Http::BuildUrl(basicURL, parameters); }

std::string ApiCaller::Excerpt(std::string_view text) { return Engine::LogText::Printable(text, kExcerptBytes); }

void ApiCaller::Send(const Parameters& parameters, std::shared_ptr<const void> callback, Deliver deliver) {
    const uint64_t id = nextId_++;
    // Entered before the check for an inactive object, so that this failure too goes through
    // Finish and reaches the callback.
    open_.push_back({id, std::move(callback), deliver});
    if (!gameObject()->activeInHierarchy()) {
        Engine::Log::Error("ApiCaller: the client's object is inactive; the request to {} fails", Excerpt(basicURL));
        lastStatus_ = 0;
        Finish(id, false, nullptr);
        return;
    }
    url_.assign(basicURL);
    Engine::Http::AppendQuery(url_, parameters);
    Engine::HttpOptions options;
    options.maxBytes = kMaxAnswerBytes;
    // Small enough for the completion to keep it without allocating.
    const Engine::Ref<ApiCaller> self = this;
    Engine::Http::Get(url_, options, [self, id](const Engine::HttpResponse& response) {
        if (self) self->OnAnswer(id, response);
    });
}

void ApiCaller::OnAnswer(uint64_t id, const Engine::HttpResponse& response) {
    // Dropped when OnDisable has already failed it.
    if (std::none_of(open_.begin(), open_.end(), [id](const OpenRequest& r) { return r.id == id; })) return;
    // Set before Finish, since a callback may read lastStatus() to choose its next step.
    lastStatus_ = response.status;
    if (!response.ok) {
        LogFailure(response);
        Finish(id, false, nullptr);
        return;
    }
    failuresInARow_ = 0;
    Engine::Log::Info("WWW Ok!: {}", Excerpt(response.body));
    // A body that is not JSON still counts as a success, with a null pointer. The parsed value
    // lives in this frame, so a callback must copy what it wants to keep.
    const std::optional<nlohmann::json> body = Engine::Json::Parse(response.body);
    Finish(id, true, body ? &*body : nullptr);
}

void ApiCaller::Finish(uint64_t id, bool ok, const nlohmann::json* body) {
    const auto it = std::find_if(open_.begin(), open_.end(), [id](const OpenRequest& r) { return r.id == id; });
    if (it == open_.end()) return;
    // Moved out before the erase, which would otherwise release the callback that is about to be
    // called.
    const OpenRequest request = std::move(*it);
    open_.erase(it);
    request.deliver(request.callback.get(), ok, body);  // may start new requests
}

void ApiCaller::LogFailure(const Engine::HttpResponse& response) {
    ++failuresInARow_;
    // Lets failures 1, 60, 120 and so on through. A successful answer resets the count, so the
    // first failure after it is logged again.
    if (failuresInARow_ != 1 && failuresInARow_ % kFailuresPerLogLine != 0) return;
    // Built in a kept buffer: the line a minute of an offline player allocates nothing.
    std::string& line = logLine_;
    line.reserve(kExcerptBytes + 100);  // an excerpt that was cut, with the count of failures
    line.assign("WWW Error: ");
    Engine::LogText::AppendPrintable(line, response.error, kExcerptBytes);
    if (failuresInARow_ != 1) fmt::format_to(std::back_inserter(line), " ({} failures in a row)", failuresInARow_);
    // No status: nothing answered, as on any computer without the network.
    if (response.status == 0)
        Engine::Log::Info(line);
    else
        Engine::Log::Error(line);
}
