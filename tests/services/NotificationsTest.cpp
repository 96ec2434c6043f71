/*
 * Checks what the game's notification calls have become by the time they reach a plugin class that
 * records them. The fixture pins the wall clock and the product name and installs the recording
 * plugin in its own world. A test then calls the static game-side functions and reads back the
 * method name and the typed argument list. The last two tests do without the fixture and try the
 * plugin class and the by-name registry directly.
 */
#include "services/AndroidLocalNotification.h"
#include "services/DesktopNotificationPlugin.h"
#include "services/NotificationsManager.h"
#include "services/PluginRegistry.h"

#include "platform/core/World.h"
#include "platform/io/LogCapture.h"
#include "platform/io/Paths.h"
#include "platform/io/Settings.h"
#include "platform/io/TempDir.h"
#include "platform/io/WallClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

using namespace std::chrono;
using Engine::LogLevel;

namespace {

// A whole second, so an offset below 1000 ms added to it is exactly how far the clock stands into
// its second.
constexpr int64_t kNow = 1700000000;

// GoogleTest builds a new fixture object for each test, so no test sees another one's world or
// assets folder.
class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file has to exist before Reload reads it. The product name comes back as the
        // notification title in the expected arguments below.
        assets.Write("settings.json", R"({"productName": "Tunnel Test"})");
        Engine::Paths::SetAssetsDirectory(assets.Path());
        Engine::Settings::Reload();
        Engine::WallClock::Set(kNow);
        // The fixture's world is a member and so exists before SetUp runs. The plugin lands in
        // that world's registry, from which a later test removes it.
        plugin = DesktopNotificationPlugin::Install();
    }
    // The clock, the assets directory and the settings are set through static calls and outlive
    // the fixture, so they are put back here. The reload follows the directory change, or the
    // temporary product name would stay loaded for later tests.
    void TearDown() override {
        Engine::WallClock::UseSystem();
        Engine::Paths::SetAssetsDirectory({});
        Engine::Settings::Reload();
    }

    // For tests that make a single call. Reading does not use the call up, so it can be asked for
    // the method and then for the arguments.
    const DesktopNotificationPlugin::Call& OnlyCall() const {
        EXPECT_EQ(plugin->calls().size(), 1u);
        return plugin->calls().back();
    }
    // Counts from kNow, not from wherever a test has since set the clock. A negative value gives a
    // moment in the past.
    static NotificationsManager::FireTime Ahead(milliseconds ms) {
        return NotificationsManager::FireTime{seconds(kNow)} + ms;
    }

    EngineTests::TempDir assets;
    Engine::World world;
    std::shared_ptr<DesktopNotificationPlugin> plugin;
};

const std::string& Activity() { return AndroidLocalNotification::mainActivityClassName; }

TEST_F(NotificationsTest, CreateTwiceMakesOneService) {
    NotificationsManager::Create();
    NotificationsManager* first = NotificationsManager::instance();
    NotificationsManager::Create();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(NotificationsManager::instance(), first);
    // An unchanged instance pointer would not reveal a spare object left behind by the second
    // Create, so the objects are counted too.
    EXPECT_EQ(std::count_if(world.objects().begin(), world.objects().end(),
                            [](const auto& o) { return o->name == "NotificationsManager"; }),
              1);
}

TEST_F(NotificationsTest, ANewServiceIsMadeOnceTheOldOneIsGone) {
    NotificationsManager::Create();
    Engine::Destroy(NotificationsManager::instance()->gameObject());
    // The instance is looked at only after a frame has passed since Destroy.
    world.Step(1.0f / 60);
    EXPECT_EQ(NotificationsManager::instance(), nullptr);
    NotificationsManager::Create();
    EXPECT_NE(NotificationsManager::instance(), nullptr);
}

TEST_F(NotificationsTest, NotificationAtTimeUsesTheDisplayNameAndThePluginDefaults) {
    NotificationsManager::SetNotificationAtTime("Your gift is ready", Ahead(seconds(90)));
    // 90 s ahead becomes 90000 ms, as a 64-bit value among 32-bit ones. The message fills two
    // places, the three flags arrive as 1, and the colour 65280 is 0x00ff00, pure green.
    const PluginArgs expected{int32_t{1}, int64_t{90000}, std::string("Tunnel Test"), std::string("Your gift is ready"),
                              std::string("Your gift is ready"), int32_t{1}, int32_t{1}, int32_t{1},
                              std::string("notify_icon_big"), std::string("notify_icon_small"), int32_t{65280},
                              int32_t{0}, Activity()};
    EXPECT_EQ(OnlyCall().method, "SetNotification");
    EXPECT_EQ(OnlyCall().args, expected);
}

// The clock may stand anywhere inside its second: the delay counts from that very moment.
TEST_F(NotificationsTest, NotificationAtTimeRoundsTheDelayToTheNearestSecond) {
    // The last four rows move the clock off the whole second. At 600 ms, a fire time of +90000 is
    // 89400 ms away and rounds to 89000; counting from the start of the second would give 90000.
    // The row with -2600 shows that a past time stays negative instead of being raised to zero.
    const struct {
        milliseconds now;  // past kNow
        milliseconds ahead;
        int64_t delayMs;
    } cases[] = {{milliseconds(0), milliseconds(89600), 90000},  {milliseconds(0), milliseconds(90400), 90000},
                 {milliseconds(0), milliseconds(400), 0},        {milliseconds(0), milliseconds(-2600), -3000},
                 {milliseconds(700), milliseconds(90700), 90000}, {milliseconds(600), milliseconds(90000), 89000},
                 {milliseconds(999), milliseconds(1999), 1000},  {milliseconds(400), milliseconds(90000), 90000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.now.count() << " ms into the second, fire at +" << c.ahead.count());
        Engine::WallClock::Set(Ahead(c.now));
        NotificationsManager::SetNotificationAtTime("m", Ahead(c.ahead));
        // Calls pile up over the loop, so back() is this case's call. The assertion ends the test
        // before back() could run on an empty list.
        ASSERT_FALSE(plugin->calls().empty());
        EXPECT_EQ(plugin->calls().back().args.at(1), PluginArg(c.delayMs));
    }
}

TEST_F(NotificationsTest, SendNotificationPassesEveryArgumentInOrder) {
    // A delay of zero is still handed on, as 0 ms.
    AndroidLocalNotification::SendNotification(3, 0, "Title", "Text");
    EXPECT_EQ(plugin->calls().back().args.at(1), PluginArg(int64_t{0}));

    // The colour bytes all differ, which pins their order: red is highest, giving 0x123456, and
    // alpha is dropped. The middle flag differs from its neighbours, so a shift by one place would
    // show.
    AndroidLocalNotification::SendNotification(4, 2, "T", "M", Engine::Color32(0x12, 0x34, 0x56, 0x00), false, true,
                                               false, "big", NotificationExecuteMode::ExactAndAllowWhileIdle);
    const PluginArgs expected{int32_t{4}, int64_t{2000}, std::string("T"), std::string("M"), std::string("M"),
                              int32_t{0}, int32_t{1}, int32_t{0}, std::string("big"), std::string("notify_icon_small"),
                              int32_t{0x123456}, int32_t{2}, Activity()};
    EXPECT_EQ(plugin->calls().back().method, "SetNotification");
    EXPECT_EQ(plugin->calls().back().args, expected);
}

TEST_F(NotificationsTest, RepeatingNotificationPassesTheIntervalAfterTheTexts) {
    AndroidLocalNotification::SendRepeatingNotification(5, 60, 3600, "T", "M", Engine::Color32(255, 255, 255, 255),
                                                        true, false, true, "big");
    // The interval, 3600 s as 3600000 ms, stands between the texts and the flags, and no execute
    // mode is passed. Full alpha leaves no trace in the colour: 0xffffff, not 0xffffffff.
    const PluginArgs expected{int32_t{5}, int64_t{60000}, std::string("T"), std::string("M"), std::string("M"),
                              int64_t{3600000}, int32_t{1}, int32_t{0}, int32_t{1}, std::string("big"),
                              std::string("notify_icon_small"), int32_t{0xffffff}, Activity()};
    EXPECT_EQ(OnlyCall().method, "SetRepeatingNotification");
    EXPECT_EQ(OnlyCall().args, expected);
}

TEST_F(NotificationsTest, CancellingReachesThePlugin) {
    AndroidLocalNotification::CancelNotification(7);
    AndroidLocalNotification::CancelAllNotifications();
    // An assertion rather than an expectation, because the lines below index both entries.
    ASSERT_EQ(plugin->calls().size(), 2u);
    EXPECT_EQ(plugin->calls()[0].method, "CancelNotification");
    EXPECT_EQ(plugin->calls()[0].args, PluginArgs{int32_t{7}});
    EXPECT_EQ(plugin->calls()[1].method, "CancelAll");
    EXPECT_TRUE(plugin->calls()[1].args.empty());
}

TEST_F(NotificationsTest, TheDesktopPluginLogsEachCall) {
    // The capture has to exist before the call whose log line it is to catch.
    Engine::LogCapture log;
    AndroidLocalNotification::CancelNotification(7);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "CancelNotification(7)"));
}

TEST_F(NotificationsTest, WithoutThePluginClassEveryCallIsSilent) {
    world.Get<PluginRegistry>().Unregister(AndroidLocalNotification::fullClassName);
    // Another class stays registered, so the test also shows that calls go to the class of the
    // right name and not to whichever one is there.
    auto other = std::make_shared<DesktopNotificationPlugin>("some.other.Plugin");
    world.Get<PluginRegistry>().Register(other);
    Engine::LogCapture log;

    NotificationsManager::SetNotificationAtTime("m", Ahead(seconds(90)));
    AndroidLocalNotification::SendRepeatingNotification(1, 1, 1, "T", "M", {}, true, true, true, "big");
    AndroidLocalNotification::CancelNotification(1);
    AndroidLocalNotification::CancelAllNotifications();

    EXPECT_TRUE(plugin->calls().empty());
    EXPECT_TRUE(other->calls().empty());
    // A missing class is treated as a normal state: not even a log line is written.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(NotificationsTest, ADelayTooLargeForMillisecondsIsRefused) {
    Engine::LogCapture log;
    // A hundredth of the largest value still fits as seconds, but times 1000 it is ten times too
    // large. In the next call the delay of 1 is fine and the interval overflows at the negative
    // end, so both values are checked.
    AndroidLocalNotification::SendNotification(1, std::numeric_limits<int64_t>::max() / 100, "T", "M");
    AndroidLocalNotification::SendRepeatingNotification(1, 1, std::numeric_limits<int64_t>::min(), "T", "M", {}, true,
                                                        true, true, "big");
    EXPECT_TRUE(plugin->calls().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(PluginClassTest, AMissingStaticMethodIsALoggedErrorAndNoCall) {
    PluginClass plugin("a.B");
    int calls = 0;
    // The counter proves that the failed call to Unknown did not run the one method that exists.
    plugin.AddStaticMethod("Known", [&](const PluginArgs&) { ++calls; });
    Engine::LogCapture log;
    EXPECT_FALSE(plugin.CallStatic("Unknown", {}));
    EXPECT_TRUE(plugin.CallStatic("Known", {}));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "a.B has no static method Unknown"));
}

TEST(PluginRegistryTest, ClassesAreFoundByNameInTheCurrentWorldOnly) {
    EXPECT_EQ(PluginRegistry::FindClass("a.B"), nullptr);  // no world
    {
        Engine::World world;
        auto first = std::make_shared<PluginClass>("a.B");
        auto second = std::make_shared<PluginClass>("a.B");
        world.Get<PluginRegistry>().Register(first);
        EXPECT_EQ(PluginRegistry::FindClass("a.B"), first);
        // Registering a second class under the same name replaces the first.
        world.Get<PluginRegistry>().Register(second);
        EXPECT_EQ(PluginRegistry::FindClass("a.B"), second);
        EXPECT_EQ(PluginRegistry::FindClass("a.C"), nullptr);
    }
    // The new world starts with a registry of its own, so the class registered in the previous
    // world is not found.
    Engine::World next;
    EXPECT_EQ(PluginRegistry::FindClass("a.B"), nullptr);
}

}  // namespace
