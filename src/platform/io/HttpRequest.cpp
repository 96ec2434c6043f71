#include "platform/io/HttpRequest.h"

#include <cstddef>
#include <utility>

namespace Engine {

namespace {

// A reused request gives back a body buffer this large or larger rather than hold it for good.
constexpr size_t kKeptBodyBytes = 64 * 1024;

}  // namespace

HttpRequest::HttpRequest(std::string url, Completion onDone) : url_(std::move(url)), onDone_(std::move(onDone)) {}

void HttpRequest::Reuse(const std::string& url, Completion onDone) {
    url_.assign(url);
    onDone_ = std::move(onDone);
    response_.ok = false;
    response_.status = 0;
    response_.error.clear();
    if (response_.body.capacity() >= kKeptBodyBytes)
        std::string().swap(response_.body);
    else
        response_.body.clear();
    done_.store(false, std::memory_order_relaxed);
}

void HttpRequest::Complete() {
    done_.store(true, std::memory_order_release);
    if (!onDone_) return;
    auto onDone = std::move(onDone_);
    onDone_ = nullptr;
    onDone(response_);
}

}  // namespace Engine
