#include "platform/io/HttpRequest.h"

#include <utility>

namespace Engine {

HttpRequest::HttpRequest(std::string url, Completion onDone) : url_(std::move(url)), onDone_(std::move(onDone)) {}

}  // namespace Engine
