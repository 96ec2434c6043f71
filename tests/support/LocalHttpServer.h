#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

// An HTTP server on 127.0.0.1 with an ephemeral port, for tests of the game's web clients. Add routes
// on `server` before Start().
class LocalHttpServer {
public:
    httplib::Server server;

    ~LocalHttpServer() { Stop(); }

    void Start() {
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        if (!thread_.joinable()) return;
        server.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }

private:
    int port_ = 0;
    std::thread thread_;
};
