#pragma once

#include "support/LocalHttpServer.h"
#include "platform/io/Paths.h"
#include "platform/io/TempDir.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

namespace EngineTests {

// The geolocation service on 127.0.0.1, answering every lookup for one place, and a copy of the
// game's assets whose settings point the region test at it: a game run by a test never reaches out
// of the machine. Use assetsDirectory() as the game's assets folder.
class LocalGeolocation {
public:
    LocalGeolocation(const std::string& country, const std::string& region) {
        const std::string answer = nlohmann::json{{"ip", "203.0.113.7"}, {"country", country}, {"region", region}}.dump();
        http_.server.Get("/json", [this, answer](const httplib::Request&, httplib::Response& response) {
            ++lookups_;
            response.set_content(answer, "application/json");
        });
        http_.Start();

        const std::filesystem::path source = Engine::Paths::AssetsDirectory();
        std::filesystem::copy(source, dir_.Path() / "assets", std::filesystem::copy_options::recursive);
        nlohmann::json settings = nlohmann::json::parse(std::ifstream(source / "settings.json"));
        settings["geolocationUrl"] = http_.Url("/json");
        std::ofstream(dir_.Path() / "assets" / "settings.json") << settings.dump(2);
    }

    std::filesystem::path assetsDirectory() const { return dir_.Path() / "assets"; }
    int lookups() const { return lookups_; }

private:
    std::atomic<int> lookups_{0};
    TempDir dir_;
    LocalHttpServer http_;  // last: stopped before what its handler touches goes
};

}  // namespace EngineTests
