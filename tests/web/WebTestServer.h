#pragma once

#include <string>

namespace WebTests {

// An HTTP server on 127.0.0.1 in the test's own node process, on its event loop:
//   "/"          answers what Serve set (body, status); while held, its headers and then nothing
//                until Release;
//   "/silent"    accepts the request and never answers;
//   "/stall"     sends its headers and a few bytes, then nothing more;
//   "/slow-body" sends its headers at once and the rest of a small body 400 ms later.
class WebTestServer {
public:
    WebTestServer();
    ~WebTestServer();
    WebTestServer(const WebTestServer&) = delete;
    WebTestServer& operator=(const WebTestServer&) = delete;

    void Serve(const std::string& body, int status = 200);
    // While held, answers to "/" stop after their headers; Release ends them (and later ones at once).
    void Hold();
    void Release();

    std::string Url(const std::string& path) const;
    // Requests to "/" that arrived.
    int requests() const;

private:
    int id_;
    int port_ = 0;
};

}  // namespace WebTests
