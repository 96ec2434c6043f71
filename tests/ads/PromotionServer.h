#pragma once

#include "platform/core/World.h"
#include "platform/io/Paths.h"
#include "platform/io/Settings.h"
#include "platform/io/TempDir.h"
#include "support/LocalHttpServer.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace AdsTests {

// A cross-promotion service on 127.0.0.1: "/promotions/cross.php" answers with the list set by
// Serve, "/pictures/<name>" with the body set by Picture, "/moved/<name>" redirects to that picture on
// localhost. Requests are counted, queries kept.
class PromotionServer {
public:
    PromotionServer() {
        local_.server.Get("/promotions/cross.php", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            queries_.push_back(req.target.substr(req.target.find('?') + 1));
            res.status = status_;
            res.set_content(list_, "application/json");
        });
        local_.server.Get(R"(/pictures/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            const auto it = pictures_.find(req.matches[1]);
            if (it == pictures_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "image/png");
        });
        // Another host of the same machine.
        local_.server.Get(R"(/moved/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            res.set_redirect("http://localhost:" + std::to_string(local_.port()) + "/pictures/" + req.matches[1].str());
        });
        local_.Start();
    }

    std::string Host() const { return local_.Url(""); }
    std::string PictureUrl(const std::string& name) const { return local_.Url("/pictures/" + name); }
    // Redirects to the picture on the host "localhost".
    std::string MovedPictureUrl(const std::string& name) const { return local_.Url("/moved/" + name); }

    void Serve(std::string list, int status = 200) {
        std::lock_guard lock(mutex_);
        list_ = std::move(list);
        status_ = status;
    }
    void Picture(const std::string& name, std::string bytes) {
        std::lock_guard lock(mutex_);
        pictures_[name] = std::move(bytes);
    }
    std::vector<std::string> Queries() const {
        std::lock_guard lock(mutex_);
        return queries_;
    }

private:
    LocalHttpServer local_;
    mutable std::mutex mutex_;
    std::string list_ = R"({"apps": []})";
    int status_ = 200;
    std::map<std::string, std::string> pictures_;
    std::vector<std::string> queries_;
};

// Settings of a folder of their own that send the game to `host` for the cross-promotion service.
class ScopedHost {
public:
    explicit ScopedHost(const std::string& host) {
        dir_.Write("settings.json", R"({"crossPromotionHost": ")" + host + R"("})");
        Engine::Paths::SetAssetsDirectory(dir_.Path());
        Engine::Settings::Reload();
    }
    ~ScopedHost() {
        Engine::Paths::SetAssetsDirectory({});
        Engine::Settings::Reload();
    }

private:
    EngineTests::TempDir dir_;
};

// Frames of 1/60 s until `done` holds or five seconds of real time pass (the answers come over a real
// socket); answers whether it held.
inline bool PumpUntil(Engine::World& world, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        world.Step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Frames that take no game time until `done` holds (or five seconds of real time pass): lets a
// request finish without the game's clock moving on.
inline bool SettleUntil(Engine::World& world, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        world.Step(0);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

}  // namespace AdsTests
