#pragma once

#include <string>

namespace Engine {

// ok: the transfer completed with a 2xx status. Otherwise `error` says why (a transport error, or
// "HTTP <status>" with the server's body kept).
struct HttpResponse {
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;
};

}  // namespace Engine
