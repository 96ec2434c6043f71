#pragma once

#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Settings.h"
#include "platform/io/TempDir.h"
#include "platform/sdk/ConsentSdk.h"
#include "platform/sdk/LocalConsentSdk.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ConsentTests {

// The settings a consent test runs with, in an assets folder of its own.
class ScopedSettings {
public:
    explicit ScopedSettings(const nlohmann::json& values) {
        dir_.Write("settings.json", values.dump());
        Engine::Paths::SetAssetsDirectory(dir_.Path());
        Engine::Settings::Reload();
    }
    ~ScopedSettings() {
        Engine::Paths::SetAssetsDirectory({});
        Engine::Settings::Reload();
    }

private:
    EngineTests::TempDir dir_;
};

inline nlohmann::json DefaultSettings() {
    return {{"termsUrl", "https://docs.test/terms"},
            {"privacyUrl", "https://docs.test/privacy"},
            {"geolocationUrl", "http://127.0.0.1:9/"},  // discard port: nothing answers
            {"geolocationTimeoutMs", 500}};
}

inline Engine::LocalConsentSdk::Options Options(bool consentRequired) {
    Engine::LocalConsentSdk::Options options;
    options.consentRequired = consentRequired;
    options.updateDelay = std::chrono::milliseconds{0};
    options.autoAnswerSeconds.reset();
    return options;
}

// A world with clean preferences, test settings and a URL opener that records instead of opening.
// The consent SDK's worker threads are joined before the world ends.
class ConsentTest : public ::testing::Test {
protected:
    explicit ConsentTest(nlohmann::json settings = DefaultSettings()) : settings_(settings) {
        Engine::PlayerPrefs::DeleteAll();
        Engine::Application::ResetForTests();
        Engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~ConsentTest() override {
        Engine::Application::ResetForTests();
        Engine::PlayerPrefs::DeleteAll();
    }

    std::shared_ptr<Engine::LocalConsentSdk> InstallLocalSdk(const Engine::LocalConsentSdk::Options& options) {
        auto sdk = std::make_shared<Engine::LocalConsentSdk>(options);
        Engine::ConsentSdk::Install(sdk);
        return sdk;
    }

    // Steps frames, giving the SDK's thread time between them, until `done` holds; false if it never does.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world.Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    ScopedSettings settings_;
    std::vector<std::string> opened;
    Engine::World world;
};

}  // namespace ConsentTests
