#include "platform/io/Application.h"

#include "platform/io/LogCapture.h"
#include "platform/io/Settings.h"
#include "platform/io/ScopedEnv.h"
#include "platform/io/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

using namespace Engine;
using EngineTests::ScopedEnv;
using EngineTests::TempDir;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Application::ResetForTests(); }
    void TearDown() override { Application::ResetForTests(); }

    void RecordOpenedUrls(bool answer = true) {
        Application::SetUrlOpener([this, answer](const std::string& url) {
            opened.push_back(url);
            return answer;
        });
    }

    std::vector<std::string> opened;
};

}  // namespace

TEST_F(ApplicationTest, OpensOnlyAllowedSchemes) {
    RecordOpenedUrls();
    const std::string allowed[] = {"https://quillfen.example/terms?lang=fr", "http://quillfen.example",
                                   "market://details?id=com.quillfen.vorlane", "HTTPS://QUILLFEN.EXAMPLE"};
    for (const auto& url : allowed) EXPECT_TRUE(Application::OpenURL(url)) << url;
    EXPECT_EQ(opened, (std::vector<std::string>{"https://quillfen.example/terms?lang=fr", "http://quillfen.example",
                                                "market://details?id=com.quillfen.vorlane",
                                                "https://QUILLFEN.EXAMPLE"}))
        << "the scheme reaches the opener in lower case, the rest as it was";

    opened.clear();
    const std::string refused[] = {"",
                                   "javascript:alert(1)",
                                   "file:///etc/passwd",
                                   "ftp://quillfen.example",
                                   "intent://scan",
                                   "mailto:a@b.example",
                                   "-https://quillfen.example",
                                   "--help",
                                   "https:quillfen.example",
                                   "https://",
                                   "https://quillfen.example/\nX-Injected: 1",
                                   std::string("https://quillfen.example/\0x", 27),
                                   "https://quillfen.example/\x7f"};
    for (const auto& url : refused) {
        SCOPED_TRACE(url);
        LogCapture log;
        EXPECT_FALSE(Application::OpenURL(url));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "OpenURL refused"));
    }
    EXPECT_TRUE(opened.empty());
}

// What a hostile server's link or a damaged setting may hold, each with the reason logged. The
// parser (libcurl's) reads them as a browser would, or the text check refuses them first.
TEST_F(ApplicationTest, HostileUrlsAreRefusedWithTheirReason) {
    RecordOpenedUrls();
    const std::pair<std::string, const char*> refused[] = {
        {"http:///etc/passwd", "no host"},
        {"https:///store.example/app", "no host"},
        {"market:///details?id=x", "no host"},
        {"https://store.example/app id", "space"},
        {"https://store.example/\tapp", "control character"},
        {"https://store.example/\x1b[2J", "control character"},
        {"https://store.example@other.example/", "user-info"},
        {"https://user:secret@store.example/", "user-info"},
        {"https://:secret@store.example/", "user-info"},
        {"https://%6fther.example/", "percent-encoded host"},
        {"https://st\xd0\xbere.example/", "not ASCII"},                // a Cyrillic o among Latin letters
        {"https://store.example\xe2\x80\xae" "elpmaxe/", "not ASCII"},  // right-to-left override
        {"https://store.example/\xe2\x80\x8f", "not ASCII"},            // right-to-left mark in the path
        {"https://store_example.test/", "host not an ASCII or IDNA name"},
        {"https://store..example/", "host not an ASCII or IDNA name"},
        {"https://-store.example/", "host not an ASCII or IDNA name"},
        {"https://store.example:99999/", "Port number"},
    };
    for (const auto& [url, reason] : refused) {
        SCOPED_TRACE(url);
        LogCapture log;
        EXPECT_FALSE(Application::OpenURL(url));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].message.find(fmt::format("OpenURL refused ({}", reason)), std::string::npos)
            << log.Lines()[0].message;
    }
    EXPECT_TRUE(opened.empty());

    // International names travel IDNA-encoded; addresses may be literal.
    for (const std::string url : {"https://xn--bcher-kva.example/", "http://127.0.0.1:8642/x", "https://[::1]/"})
        EXPECT_TRUE(Application::OpenURL(url)) << url;
}

TEST_F(ApplicationTest, ALongRefusedUrlIsLoggedCutBetweenCharacters) {
    RecordOpenedUrls();
    const std::string url = "javascript:" + std::string(100000, 'a') + "\xc3\xa9";
    const std::string cutInside = "javascript:" + std::string(148, 'a') + "\xc3\xa9" + std::string(1000, 'b');
    for (const std::string& hostile : {url, cutInside}) {
        LogCapture log;
        EXPECT_FALSE(Application::OpenURL(hostile));
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& line = log.Lines()[0].message;
        EXPECT_LT(line.size(), 300u);
        EXPECT_NE(line.find(fmt::format("({} bytes)", hostile.size())), std::string::npos) << line;
        EXPECT_EQ(line.find("\\xc3"), std::string::npos) << "a character was cut: " << line;
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(ApplicationTest, OpenerFailureIsReported) {
    RecordOpenedUrls(false);
    EXPECT_FALSE(Application::OpenURL("https://quillfen.example"));
    EXPECT_EQ(opened.size(), 1u);
}

// The desktop opener runs xdg-open with the URL as one argument; a fake xdg-open on PATH records it.
TEST_F(ApplicationTest, DesktopOpenerPassesTheUrlWithoutAShell) {
    TempDir bin;
    const auto record = bin.Path() / "opened.txt";
    bin.Write("xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + record.string() + ".part'\nmv '" + record.string() +
                              ".part' '" + record.string() + "'\n");
    ::chmod((bin.Path() / "xdg-open").c_str(), 0755);
    ScopedEnv path("PATH", bin.Path().string() + ":/usr/bin:/bin");

    const std::pair<std::string, std::string> cases[] = {
        {"https://quillfen.example/a?b=1&c=$(touch$IFS'pwned');touch$IFS'pwned'|`touch$IFS\"pwned\"`",
         "https://quillfen.example/a?b=1&c=$(touch$IFS'pwned');touch$IFS'pwned'|`touch$IFS\"pwned\"`"},
        {"market://details?id=com.quillfen.vorlane", "https://play.google.com/store/apps/details?id=com.quillfen.vorlane"},
        // Upper case is the same scheme, and goes to the same web page rather than to the handler raw.
        {"MARKET://details?id=com.quillfen.vorlane", "https://play.google.com/store/apps/details?id=com.quillfen.vorlane"},
    };
    for (const auto& [url, expected] : cases) {
        SCOPED_TRACE(url);
        std::filesystem::remove(record);
        ASSERT_TRUE(Application::OpenURL(url));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(bin.Read("opened.txt"), expected);
    }
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(bin.Path() / "pwned"));
}

// The URL handler and the browser it starts are other programs: the game's secrets stay with it.
TEST_F(ApplicationTest, TheUrlHandlerGetsNoSecretOfTheGame) {
    TempDir bin;
    const auto record = bin.Path() / "environment.txt";
    bin.Write("xdg-open", "#!/bin/sh\nenv > '" + record.string() + ".part'\nmv '" + record.string() + ".part' '" +
                              record.string() + "'\n");
    ::chmod((bin.Path() / "xdg-open").c_str(), 0755);
    ScopedEnv path("PATH", bin.Path().string() + ":/usr/bin:/bin");
    ScopedEnv adKey("VORLANE_AD_SDK_KEY", "sentinel-ad-key-3f9a");
    ScopedEnv consent("VORLANE_CONSENT", "required");
    ScopedEnv studioToken("STUDIO_UPLOAD_TOKEN", "sentinel-token-77c1");
    ScopedEnv home("HOME", "/home/player");
    ASSERT_EQ(Settings::Secret("STUDIO_UPLOAD_TOKEN"), "sentinel-token-77c1");  // read as a secret

    ASSERT_TRUE(Application::OpenURL("https://quillfen.example/terms"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::string environment = bin.Read("environment.txt");
    EXPECT_NE(environment.find("HOME=/home/player\n"), std::string::npos) << environment;
    EXPECT_NE(environment.find("PATH="), std::string::npos);
    for (const char* withheld : {"sentinel-ad-key-3f9a", "VORLANE_", "sentinel-token-77c1", "STUDIO_UPLOAD_TOKEN"})
        EXPECT_EQ(environment.find(withheld), std::string::npos) << withheld << " reached the handler:\n" << environment;
}

TEST_F(ApplicationTest, MissingXdgOpenIsLogged) {
    TempDir empty;
    ScopedEnv path("PATH", empty.Path().string());
    LogCapture log;
    EXPECT_FALSE(Application::OpenURL("https://quillfen.example"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot start xdg-open"));
}

TEST_F(ApplicationTest, SystemLanguageFollowsTheLocaleEnvironment) {
    using Env = std::optional<std::string>;
    struct Case {
        Env all, messages, lang;
        SystemLanguage expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "fr_FR.UTF-8", SystemLanguage::French},
        {"ar_EG.UTF-8", "de_DE", "fr_FR", SystemLanguage::Arabic},
        {"", "de_DE.UTF-8", "en_US.UTF-8", SystemLanguage::German},
        {std::nullopt, std::nullopt, "C.UTF-8", SystemLanguage::Unknown},
        {std::nullopt, std::nullopt, std::nullopt, SystemLanguage::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SystemLanguageName(c.expected));
        ScopedEnv all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
        Application::ResetForTests();
        EXPECT_EQ(Application::systemLanguage(), c.expected);
    }
    Application::SetSystemLanguage(SystemLanguage::Spanish);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Spanish);
}

TEST(SystemLanguage, FromLocaleAndName) {
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"en_US.UTF-8", SystemLanguage::English},   {"es", SystemLanguage::Spanish},
        {"pt_BR", SystemLanguage::Portuguese},      {"de_AT@euro", SystemLanguage::German},
        {"FR_fr", SystemLanguage::French},          {"vi-VN", SystemLanguage::Vietnamese},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional}, {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh_CN", SystemLanguage::ChineseSimplified}, {"nb_NO", SystemLanguage::Norwegian},
        {"C", SystemLanguage::Unknown},             {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},              {"xx_YY", SystemLanguage::Unknown},
    };
    for (const auto& [locale, expected] : cases) EXPECT_EQ(SystemLanguageFromLocale(locale), expected) << locale;
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Arabic), "Arabic");
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Unknown), "Unknown");
}
