#include "ads/CrossPormotionAd.h"

#include "ads/PromotionServer.h"
#include "app/SdlImageDecoder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/Http.h"
#include "platform/io/LogCapture.h"
#include "platform/random/Random.h"
#include "support/AllocationProbe.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using AdsTests::PumpUntil;
using AdsTests::SettleUntil;

namespace {

using Apps = std::vector<CrossPormotionItemWebServiceResult>;

constexpr const char* kClosedPort = "http://127.0.0.1:9";  // discard port: nothing answers

Apps Weighted(std::initializer_list<int> weights) {
    Apps apps;
    for (const int weight : weights) apps.push_back({.probability = weight});
    return apps;
}

std::string List(const std::string& imageUrl, const std::string& downloadUrl, int probability = 100) {
    return R"({"apps": [{"imageUrl": ")" + imageUrl + R"(", "downloadUrl": ")" + downloadUrl +
           R"(", "probability": )" + std::to_string(probability) + "}]}";
}

int Count(const Engine::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const Engine::LogLine& line : log.Lines()) n += line.message.find(text) != std::string::npos;
    return n;
}

bool Requesting() { return CrossPormotionAd::apiCaller() && CrossPormotionAd::apiCaller()->IsRequesting(); }

// A promotion button as the main menu has it, a service on 127.0.0.1 and a URL opener that records.
class CrossPormotionAdTest : public ::testing::Test {
protected:
    void SetUp() override {
        Desktop::SdlImageDecoder::Install();
        Engine::Random::InitState(424242);
        Engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        Engine::Http::Shutdown();
        Desktop::SdlImageDecoder::Install();  // the suite's own, for the scene's icons
        Engine::Application::ResetForTests();
    }

    // Enabling it shows an app or asks the service, at once.
    CrossPormotionAd* MakeButton() {
        Engine::GameObject* go = Engine::GameObject::Create("MoreAppsButton");
        auto* button = go->AddComponent<Engine::Button>();
        go->AddComponent<Engine::Image>()->SetEnabled(false);
        Engine::GameObject::Create("Image", go->transform());
        auto* ad = go->AddComponent<CrossPormotionAd>();
        ad->Keep(button->onClick.Subscribe([ad] { ad->OnClick(); }));
        return ad;
    }
    static bool Shown(const CrossPormotionAd* ad) {
        const bool interactable = ad->GetComponent<Engine::Button>()->interactable;
        const bool badge = ad->transform()->Find("Image")->gameObject()->activeSelf();
        const bool image = ad->GetComponent<Engine::Image>()->enabled();
        EXPECT_EQ(interactable, badge) << "the badge comes and goes with the button";
        EXPECT_EQ(interactable, image) << "the picture is on screen exactly while the button can be pressed";
        return interactable;
    }
    // The game time of every request, over `seconds` of frames; each request ends before the clock moves on.
    std::vector<double> RequestTimes(Engine::World& world, double seconds) {
        std::vector<double> times;
        const auto watch = [&] {
            if (!Requesting()) return;
            times.push_back(Engine::Time::time());
            EXPECT_TRUE(SettleUntil(world, [] { return !Requesting(); }));
        };
        watch();
        while (Engine::Time::time() < seconds) {
            world.Step(1.0f / 60);
            watch();
        }
        return times;
    }

    AdsTests::PromotionServer server;
    AdsTests::ScopedHost host{server.Host()};
    std::vector<std::string> opened;
};

}  // namespace

TEST(CrossPormotionAdChoice, EachAppTakesItsShareOfTheHundredAndTheRestFallsToTheFirst) {
    struct Case {
        const char* what;
        Apps apps;
        std::vector<size_t> expected;  // the app chosen for r = 0 .. 99, as runs of (count, app)
    };
    const auto runs = [](std::initializer_list<std::pair<int, size_t>> parts) {
        std::vector<size_t> out;
        for (const auto& [count, app] : parts) out.insert(out.end(), static_cast<size_t>(count), app);
        return out;
    };
    const Case cases[] = {
        {"30 and 70", Weighted({30, 70}), runs({{30, 0}, {70, 1}})},
        {"20 and 20: 40 and more stay with the first", Weighted({20, 20}), runs({{20, 0}, {20, 1}, {60, 0}})},
        {"a weight of 0 is never drawn", Weighted({0, 50, 50}), runs({{50, 1}, {50, 2}})},
        {"over a hundred: the last is cut", Weighted({60, 60}), runs({{60, 0}, {40, 1}})},
        {"weights that overflow an int", Weighted({INT_MAX, INT_MAX}), runs({{100, 0}})},
        {"a negative weight takes nothing", Weighted({-50, 80}), runs({{30, 1}, {70, 0}})},
        {"one app", Weighted({5}), runs({{100, 0}})},
    };
    for (const Case& c : cases) {
        std::vector<size_t> chosen;
        for (int r = 0; r < 100; ++r) chosen.push_back(CrossPormotionAd::ChooseApp(c.apps, r));
        EXPECT_EQ(chosen, c.expected) << c.what;
    }
}

TEST(CrossPormotionAdChoice, AnswersWithoutAppsAreAskedAgainLaterAndLater) {
    const std::pair<int, float> cases[] = {{1, 2}, {2, 4}, {3, 8}, {5, 32}, {6, 64}, {7, 64}, {100000, 64}};
    for (const auto& [answers, delay] : cases) EXPECT_EQ(CrossPormotionAd::EmptyAnswerDelay(answers), delay) << answers;
}

// Every enabling draws again from the list of the run, with the game's seeded random source; a
// picture already here is shown at once and the service is not asked again.
TEST_F(CrossPormotionAdTest, ReEnablingDrawsByWeightFromTheCachedListWithoutARequest) {
    struct Case {
        int first, second;
        double firstShare;
    };
    for (const Case& c : {Case{30, 70, 0.3}, Case{20, 20, 0.8}}) {
        SCOPED_TRACE(c.firstShare);
        Engine::World world;
        Apps apps = Weighted({c.first, c.second});
        for (size_t i = 0; i < apps.size(); ++i)
            apps[i].sprite = Engine::Sprite::FromPixels("app" + std::to_string(i), 1, 1, {0, 0, 0, 255});
        CrossPormotionAd::appsObject().apps = apps;
        CrossPormotionAd* ad = MakeButton();
        auto* image = ad->GetComponent<Engine::Image>();
        constexpr int kDraws = 4000;
        int first = 0;
        for (int i = 0; i < kDraws; ++i) {
            ad->gameObject()->SetActive(false);
            ad->gameObject()->SetActive(true);
            ASSERT_TRUE(Shown(ad));
            first += image->sprite == apps[0].sprite;
        }
        // Four standard deviations at most; the seed fixes the draws, so this cannot flake.
        EXPECT_NEAR(static_cast<double>(first) / kDraws, c.firstShare, 0.03);
        EXPECT_EQ(CrossPormotionAd::apiCaller(), nullptr);
        EXPECT_TRUE(server.Queries().empty());
    }
}

TEST_F(CrossPormotionAdTest, TheListAndThePictureArriveThenAPressOpensTheStorePage) {
    const std::vector<uint8_t> pixels = TestPictures::Pattern(5, 4);
    server.Picture("one", TestPictures::Png(5, 4, pixels));
    server.Serve(R"({"apps": [
        {"imageUrl": "", "downloadUrl": "https://never.test/", "probability": 0},
        {"imageUrl": ")" + server.PictureUrl("one") + R"(", "downloadUrl": "market://details?id=com.quillfen.one", "probability": 100}]})");
    Engine::World world;
    Engine::LogCapture log;
    CrossPormotionAd* ad = MakeButton();
    EXPECT_FALSE(Shown(ad));
    ASSERT_TRUE(PumpUntil(world, [&] { return Shown(ad); }));

    EXPECT_EQ(server.Queries(), std::vector<std::string>{"platform=android&app_id=GP"});
    EXPECT_EQ(CrossPormotionAd::apiCaller()->gameObject()->name, "ApiCaller");
    const auto& sprite = ad->GetComponent<Engine::Image>()->sprite;
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width(), 5);
    EXPECT_EQ(sprite->height(), 4);
    EXPECT_EQ(sprite->pixels(), pixels);
    EXPECT_EQ(CrossPormotionAd::appsObject().apps[1].sprite, sprite);  // kept for the rest of the run

    ad->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.quillfen.one"});
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning) + log.Count(Engine::LogLevel::Error), 0);

    // Another promotion button of the run shows its app at once, from the list already here.
    CrossPormotionAd* other = MakeButton();
    EXPECT_TRUE(Shown(other));
    EXPECT_EQ(server.Queries().size(), 1u);
}

// On a player's computer nothing answers: the button stays hidden and the service is asked once a
// second of game time, with one line in the log.
TEST_F(CrossPormotionAdTest, AnUnreachableServiceIsAskedEverySecondQuietly) {
    AdsTests::ScopedHost nowhere{kClosedPort};
    Engine::World world;
    Engine::LogCapture log;
    CrossPormotionAd* ad = MakeButton();
    const std::vector<double> times = RequestTimes(world, 10.5);
    ASSERT_EQ(times.size(), 11u);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 1.0, 1.5 / 60) << i;
    EXPECT_FALSE(Shown(ad));
    EXPECT_EQ(Count(log, "WWW Error"), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning) + log.Count(Engine::LogLevel::Error), 0);

    // The retries stand still while the game is paused.
    Engine::Time::SetTimeScale(0);
    EXPECT_TRUE(RequestTimes(world, 0).empty());
    for (int i = 0; i < 120; ++i) world.Step(1.0f / 60);
    EXPECT_FALSE(Requesting());
    EXPECT_TRUE(ad->IsInvoking("CallWebService"));
}

// A player may stay offline for a whole run: each retry reuses what the one before it made.
TEST_F(CrossPormotionAdTest, RetriesOfAnUnreachableServiceAllocateNothingOnceWarm) {
    AdsTests::ScopedHost nowhere{kClosedPort};
    Engine::World world;
    MakeButton();
    const auto retries = [&](int n) {
        for (int asked = 0; asked < n;) {
            world.Step(1.0f / 60);
            if (!Requesting()) continue;
            ++asked;
            ASSERT_TRUE(SettleUntil(world, [] { return !Requesting(); }));
        }
    };
    retries(3);  // the first failure is logged
    const uint64_t before = AllocationProbe::Count();
    retries(5);
    EXPECT_EQ(AllocationProbe::Count(), before);
}

// A service that answers, but with no apps or wrongly, is asked again after 2, 4, 8 ... s instead of
// at once (or every second, as one out of reach is).
TEST_F(CrossPormotionAdTest, AnswersWithoutAppsBackOff) {
    struct Case {
        const char* what;
        std::string body;
        int status;
        int warnings;  // one per answer that lists no apps
        int errors;
    };
    const Case cases[] = {
        {"an empty list", R"({"apps": []})", 200, 4, 0},
        {"no list", R"({"message": "maintenance"})", 200, 4, 0},
        {"a list of something else", R"({"apps": "none"})", 200, 4, 0},
        {"entries that are not apps", R"({"apps": [1, "two", null]})", 200, 4, 0},
        {"not JSON", "<html>maintenance</html>", 200, 4, 4},
        {"a server error", "{}", 503, 0, 1},  // the client logs the first of a series
        {"an answer over the limit", std::string(ApiCaller::kMaxAnswerBytes + 1, ' '), 200, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.Serve(c.body, c.status);
        Engine::World world;
        Engine::LogCapture log;
        CrossPormotionAd* ad = MakeButton();
        const std::vector<double> times = RequestTimes(world, 15);
        ASSERT_EQ(times.size(), 4u);
        const double gaps[] = {2, 4, 8};
        for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], gaps[i - 1], 1.5 / 60) << i;
        EXPECT_FALSE(Shown(ad));
        EXPECT_EQ(Count(log, "lists no apps"), c.warnings);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), c.warnings);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), c.errors);
    }
}

TEST_F(CrossPormotionAdTest, AServiceThatComesBackAfterAnEmptyAnswerIsUsed) {
    server.Picture("one", TestPictures::Png(2, 2));
    Engine::World world;
    CrossPormotionAd* ad = MakeButton();
    ASSERT_EQ(RequestTimes(world, 0.5).size(), 1u);
    server.Serve(List(server.PictureUrl("one"), "https://store.test/one"));
    const std::vector<double> times = RequestTimes(world, 2.5);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0], 2.0, 1.5 / 60);
    EXPECT_TRUE(SettleUntil(world, [&] { return Shown(ad); }));
}

// Pictures come from anywhere the list points; whatever arrives, the button stays hidden with one
// logged error, and nothing is kept as the app's picture.
TEST_F(CrossPormotionAdTest, AHostilePictureGivesALoggedErrorAndNoAd) {
    const std::string png = TestPictures::Png(8, 8);
    struct Case {
        const char* what;
        const char* name;  // of a picture the server holds, or of one it does not
        std::string bytes;
        const char* error;
        bool moved = false;  // asked at an address that redirects to another host
    };
    const Case cases[] = {
        {"not a picture", "text", "<html>hello</html>", "not a PNG"},
        {"a truncated picture", "cut", png.substr(0, png.size() - 20), "cannot be decoded"},
        {"absurd dimensions", "huge", TestPictures::PngClaiming(100000, 100000), "header"},
        {"more pixels than a button needs", "wide", TestPictures::Png(CrossPormotionAd::kMaxPictureSide + 1, 1), "over the limit"},
        {"over the size limit", "big", png + std::string(CrossPormotionAd::kMaxPictureBytes, '\0'), "response too large"},
        {"missing", "gone", "", "HTTP 404"},
        {"a fine picture behind a redirect to another host", "fine", png, "redirect to another host refused", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.bytes.empty()) server.Picture(c.name, c.bytes);
        server.Serve(List(c.moved ? server.MovedPictureUrl(c.name) : server.PictureUrl(c.name), "https://store.test/app"));
        Engine::World world;
        Engine::LogCapture log;
        CrossPormotionAd* ad = MakeButton();
        ASSERT_TRUE(PumpUntil(world, [&] { return log.Count(Engine::LogLevel::Error) > 0; }));
        for (int i = 0; i < 30; ++i) world.Step(1.0f / 60);
        EXPECT_FALSE(Shown(ad));
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.error));
        ASSERT_EQ(CrossPormotionAd::appsObject().apps.size(), 1u);
        EXPECT_EQ(CrossPormotionAd::appsObject().apps[0].sprite, nullptr);
    }
}

TEST_F(CrossPormotionAdTest, WithoutAPictureDecoderThereIsNoAd) {
    Engine::ImageDecoder::Register(nullptr);
    server.Picture("one", TestPictures::Png(2, 2));
    server.Serve(List(server.PictureUrl("one"), "https://store.test/one"));
    Engine::World world;
    Engine::LogCapture log;
    CrossPormotionAd* ad = MakeButton();
    ASSERT_TRUE(PumpUntil(world, [&] { return log.Count(Engine::LogLevel::Error) > 0; }));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no picture decoder"));
    EXPECT_FALSE(Shown(ad));
}

// The store link comes from a server: only what the URL allow-list lets through reaches the system,
// and that exactly as sent, as one argument, never through a shell.
TEST_F(CrossPormotionAdTest, HostileStoreLinksAreRefusedWithALogLine) {
    const char* hostile[] = {
        "javascript:alert(document.cookie)",
        "file:///etc/passwd",
        "; rm -rf ~",
        "$(reboot)",
        "`xdg-open /`",
        "https://store.test/app\n--help",
        "-https://store.test/app",
        "data:text/html,<script>alert(1)</script>",
        "intent://details#Intent;scheme=market;end",
        "https:",
        "",
        "http:///etc/passwd",
        "https://store.test/app id",
        "https://store.test@other.example/app",
        "https://st\xd0\xbere.test/app",
        "https://store.test\xe2\x80\xae" "ppa/",
    };
    for (const char* link : hostile) {
        SCOPED_TRACE(link);
        Engine::World world;
        CrossPormotionAd::appsObject().apps = {{.downloadUrl = link, .probability = 100,
                                                .sprite = Engine::Sprite::FromPixels("app", 1, 1, {0, 0, 0, 255})}};
        CrossPormotionAd* ad = MakeButton();
        ASSERT_TRUE(Shown(ad));
        Engine::LogCapture log;
        ad->GetComponent<Engine::Button>()->Press();
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "OpenURL refused"));
    }

    const std::string odd = "https://store.test/details?id=a;b&c=$(x)|'y'";
    Engine::World world;
    CrossPormotionAd::appsObject().apps = {{.downloadUrl = odd, .probability = 100,
                                            .sprite = Engine::Sprite::FromPixels("app", 1, 1, {0, 0, 0, 255})}};
    MakeButton()->OnClick();
    EXPECT_EQ(opened, std::vector<std::string>{odd});

    // The scheme in upper case is the same scheme: it reaches the system as a store link like any other.
    opened.clear();
    CrossPormotionAd::appsObject().apps = {{.downloadUrl = "MARKET://details?id=com.other.app", .probability = 100,
                                            .sprite = Engine::Sprite::FromPixels("app", 1, 1, {0, 0, 0, 255})}};
    MakeButton()->OnClick();
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.other.app"});
}
