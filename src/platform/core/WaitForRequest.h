#pragma once

#include "platform/core/Routine.h"
#include "platform/io/HttpRequest.h"

#include <memory>

namespace Engine {

// Lets a routine wait across frames for an asynchronous GET: `co_await WaitForRequest(request);`.
inline detail::WaitAwaiter WaitForRequest(std::shared_ptr<HttpRequest> request) {
    return WaitUntil([request = std::move(request)] { return !request || request->IsDone(); });
}

}  // namespace Engine
