/*
 * Tests two main-menu components with real managers, saved preferences and a world stepped by
 * hand. In SettingsManagerTest, Open writes the saved state, builds the managers and then the
 * menu, and activates the menu last; the tests call its methods or step frames, then read back
 * texts, images, triggers and preferences. SettingsLinksTest extends that fixture with a recording
 * URL opener and replaceable settings. StartGameMenuTest stands apart, with its own world and its
 * own small screen. Counters are timed in frames, while the moment a gift falls due is set on the
 * wall clock.
 */
#include "ui/SettingsManager.h"
#include "ui/StartGameMenu.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/LogCapture.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Settings.h"
#include "platform/io/TempDir.h"
#include "platform/io/WallClock.h"
#include "platform/render/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/GemsManager.h"
#include "progression/GiftsManager.h"
#include "progression/PlayerPrefsG.h"
#include "progression/ProgressManager.h"
#include "progression/StoreFixture.h"
#include "world/Level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using Engine::GameObject;
using Engine::PlayerPrefs;
using Engine::WallClock;
using Quillfen::Vorlane::SettingsManager;
using Quillfen::Vorlane::StartGameMenu;

namespace {

// The wall clock is set to this value and gift due times are written relative to it, so an offset
// of -10 is a gift ten seconds overdue.
constexpr int kNow = 1700000000;
constexpr float kFrame = 1.0f / 64;  // exact in binary: half a second is 32 frames

// The main menu's side controls over a wallet, a gift and the distance progress as an earlier run left
// them. The menu's animator has the two gift triggers and no transitions, so a trigger that fired stays
// set and can be read.
class SettingsManagerTest : public ProgressionTests::StoreFixture {
protected:
    // The clock is set before the world exists, so the managers that Open creates see kNow from
    // the start.
    void SetUp() override {
        StoreFixture::SetUp();
        WallClock::Set(kNow);
        world = std::make_unique<Engine::World>();
    }
    // The world goes first, while the clock, the application state and the base fixture its
    // components may use are still in place.
    void TearDown() override {
        world.reset();
        WallClock::UseSystem();
        Engine::Application::ResetForTests();
        StoreFixture::TearDown();
    }

    // The managers, then the menu, in the scene's order.
    SettingsManager* Open(int gems, int giftDueIn = -10, float km = 0) {
        // Saved values are written before the managers below exist, so that they start from them.
        // The games played and the volume are not written here: a test that needs them stores them
        // before calling Open.
        PlayerPrefsG::SetInt(GemsManager::GEMS_KEY, gems);
        PlayerPrefs::SetInt(GiftsManager::GIFT_TIME_STAMP_KEY, kNow + giftDueIn);
        PlayerPrefs::SetFloat(ProgressManager::TOTAL_DISTANCE_KEY, km);
        GameObject::Create("GemsManager")->AddComponent<GemsManager>();
        GameObject::Create("GiftsManager")->AddComponent<GiftsManager>();
        GameObject::Create("ProgressManager")->AddComponent<ProgressManager>();

        menu = GameObject::Create("MainMenu");
        menu->SetActive(false);  // configured before it is created, as a scene is
        animator = menu->AddComponent<Engine::Animator>();
        animator->AddState("Idle");
        animator->AddTrigger(SettingsManager::GIFT_ANIMATION_ENABLED);
        animator->AddTrigger(SettingsManager::GIFT_ANIMATION_DISABLED);
        settings = menu->AddComponent<SettingsManager>();
        for (const char* name : {"SoundIcon", "SoundIcon2"})
            settings->soundsImages.emplace_back(Child(name)->AddComponent<Engine::Image>());
        for (const char* name : {"GemsText", "GemsText2"}) {
            Engine::Text* text = Child(name)->AddComponent<Engine::Text>();
            text->text = "0";
            settings->GemsTexts.emplace_back(text);
        }
        settings->GiftObjects = {Child("GiftButton"), Child("GiftGlow")};
        settings->GiftTimerText = Child("GiftTimer")->AddComponent<Engine::Text>();
        settings->LevelText = Child("LevelText")->AddComponent<Engine::Text>();
        settings->RateUsButton = Child("RateUsButton");
        settings->GameCenterButton = Child("GameCenterButton");
        menu->SetActive(true);
        return settings;
    }
    GameObject* Child(const char* name) { return GameObject::Create(name, menu->transform()); }
    // Switching the object off and on repeats the opening on the same component, with its fields
    // and the managers left as they are.
    void Reopen() {
        menu->SetActive(false);
        menu->SetActive(true);
    }
    // Truncates to whole frames, which is exact for multiples of 1/64: 0.125 s is 8 frames and
    // 0.25 s is 16.
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 64); ++i) world->Step(kFrame);
    }
    bool Fired(const char* trigger) const { return animator->GetBool(trigger); }
    // Needed before looking for a new firing, because an earlier one would still read as set.
    void ClearTriggers() {
        animator->ResetTrigger(SettingsManager::GIFT_ANIMATION_ENABLED);
        animator->ResetTrigger(SettingsManager::GIFT_ANIMATION_DISABLED);
    }
    std::string Counter(size_t i) const { return settings->GemsTexts[i]->text; }

    // Each Open assigns the pointers below anew, so a test that replaces the world has to call
    // Open again before using them.
    std::unique_ptr<Engine::World> world;
    GameObject* menu = nullptr;
    Engine::Animator* animator = nullptr;
    SettingsManager* settings = nullptr;
};

TEST_F(SettingsManagerTest, TheSoundSwitchStoresTheVolumeAndTintsItsImages) {
    Open(0);
    // With no stored volume the menu opens at full volume with white images. The fallback of -1 in
    // the reads below differs from both valid values, so a toggle that stored nothing would show.
    ASSERT_FALSE(PlayerPrefs::HasKey(SettingsManager::GAME_VOLUME_KEY));
    EXPECT_EQ(Engine::AudioListener::volume(), 1);
    for (const auto& image : settings->soundsImages) EXPECT_EQ(image->color, (Engine::Color{1, 1, 1, 1}));

    settings->ToggleSounds();
    EXPECT_EQ(PlayerPrefs::GetInt(SettingsManager::GAME_VOLUME_KEY, -1), 0);
    EXPECT_EQ(Engine::AudioListener::volume(), 0);
    for (const auto& image : settings->soundsImages) EXPECT_EQ(image->color, (Engine::Color{0.5f, 0.5f, 0.5f, 1}));

    settings->ToggleSounds();
    EXPECT_EQ(PlayerPrefs::GetInt(SettingsManager::GAME_VOLUME_KEY, -1), 1);
    EXPECT_EQ(Engine::AudioListener::volume(), 1);
    for (const auto& image : settings->soundsImages) EXPECT_EQ(image->color, (Engine::Color{1, 1, 1, 1}));
}

TEST_F(SettingsManagerTest, ASavedSilenceIsKeptByTheNextGame) {
    // Stored before Open, so the silence has to come from the saved value and not from a toggle.
    PlayerPrefs::SetInt(SettingsManager::GAME_VOLUME_KEY, 0);
    Open(0);
    EXPECT_EQ(Engine::AudioListener::volume(), 0);
    for (const auto& image : settings->soundsImages) EXPECT_EQ(image->color, (Engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FALSE(settings->GameCenterButton->activeSelf());
}

TEST_F(SettingsManagerTest, RateUsIsOfferedFromSevenGamesAboveTheFirstDistanceLevel) {
    // One past the milestone for level 1 gives level 2, while a distance of 0 gives level 1.
    const float secondLevel = ProgressManager::MilstoneForLevel(1) + 1;
    // Both conditions are needed: seven games at level 1 are not enough, nor are six at level 2.
    // The row with 40 games shows that the offer stands beyond the seventh game too.
    const struct {
        int games;
        float km;
        int level;
        bool shown;
    } cases[] = {{7, 0, 1, false}, {7, secondLevel, 2, true}, {6, secondLevel, 2, false}, {40, secondLevel, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.games << " games, level " << c.level);
        // A fresh world for each case lets Open build new managers from that case's saved values.
        world = std::make_unique<Engine::World>();
        PlayerPrefs::SetInt(SettingsManager::GAMES_PLAYED_KEY, c.games);
        Open(0, -10, c.km);
        ASSERT_EQ(ProgressManager::currentLevel(), c.level);
        EXPECT_EQ(settings->RateUsButton->activeSelf(), c.shown);
        EXPECT_EQ(settings->LevelText->text, std::to_string(c.level));
    }
}

TEST_F(SettingsManagerTest, RateUsAppearsWhenTheMenuOpensAfterTheSeventhGame) {
    PlayerPrefs::SetInt(SettingsManager::GAMES_PLAYED_KEY, 6);
    Open(0, -10, ProgressManager::MilstoneForLevel(1) + 1);
    EXPECT_FALSE(settings->RateUsButton->activeSelf());
    // The new count is only stored here; the button has to follow when the menu is reopened.
    PlayerPrefs::SetInt(SettingsManager::GAMES_PLAYED_KEY, 7);
    Reopen();
    EXPECT_TRUE(settings->RateUsButton->activeSelf());
}

// What a counter shows frame by frame: its size at the largest, and the numbers.
struct CounterTrace {
    std::vector<int> shown;
    float biggest = 1;
    // Frames that kept showing `balance` before the count-up began.
    size_t HeldFrames(int balance) const {
        // Gives the index of the first frame with another number: 15, 15, 10, 11 with balance 15
        // gives 2. When no frame differs it gives the full size, so callers check the result
        // before indexing with it.
        return static_cast<size_t>(std::find_if(shown.begin(), shown.end(), [&](int v) { return v != balance; }) -
                                   shown.begin());
    }
};

TEST_F(SettingsManagerTest, CountersShowTheNewBalanceAtOnceThenCountUpAndKick) {
    Open(10);
    EXPECT_EQ(Counter(0), "10");
    EXPECT_EQ(Counter(1), "10");
    GemsManager::GiveGems(5, [] {});
    while (GemsManager::Gems() != 15) world->Step(kFrame);  // paid after 0.1 s

    // Each round records before it steps, so entry 0 is the frame in which the payment arrived.
    // The 96 frames make 1.5 s: 32 to hold, 32 to count and 32 for the counter to settle.
    CounterTrace trace;
    for (int i = 0; i < 96; ++i) {
        trace.shown.push_back(std::stoi(Counter(0)));
        trace.biggest = std::max(trace.biggest, settings->GemsTexts[0]->transform()->localScale().x);
        world->Step(kFrame);
    }
    // Half a second on the new balance, then a count from the old one up to it in half a second.
    const size_t held = trace.HeldFrames(15);
    EXPECT_NEAR(static_cast<double>(held), 32, 1);
    ASSERT_LT(held, trace.shown.size());
    // After the hold the number may drop from 15 to as low as the old balance of 10; from there on
    // it must not fall again.
    EXPECT_GE(trace.shown[held], 10);
    EXPECT_TRUE(std::is_sorted(trace.shown.begin() + static_cast<long>(held), trace.shown.end()));
    EXPECT_EQ(trace.shown.back(), 15);
    EXPECT_NEAR(trace.biggest, 1.5f, 0.05f);
    EXPECT_EQ(settings->GemsTexts[0]->transform()->localScale(), (Engine::Vector3{1, 1, 1}));
    EXPECT_EQ(Counter(1), "15");
}

TEST_F(SettingsManagerTest, ASecondChangeWithinHalfASecondCountsOnFromTheFirstOnesBalance) {
    Open(10);
    GemsManager::GiveGems(5, [] {});
    while (GemsManager::Gems() != 15) world->Step(kFrame);
    ASSERT_EQ(Counter(0), "15");
    // A quarter second plus the payment delay of 0.1 s is about 0.35 s, so the second balance
    // arrives while the first is still held.
    Seconds(0.25f);
    GemsManager::GiveGems(20, [] {});
    while (GemsManager::Gems() != 35) world->Step(kFrame);
    ASSERT_EQ(Counter(0), "35");

    CounterTrace trace;
    for (int i = 0; i < 96; ++i) {
        trace.shown.push_back(std::stoi(Counter(0)));
        world->Step(kFrame);
    }
    const size_t held = trace.HeldFrames(35);
    EXPECT_NEAR(static_cast<double>(held), 32, 1) << "the first change's count-up never shows";
    ASSERT_LT(held, trace.shown.size());
    // The count begins at 15, the balance after the first change, and not at 10. The upper bound
    // shows that it starts near 15 rather than partway to 35.
    EXPECT_GE(trace.shown[held], 15);
    EXPECT_LT(trace.shown[held], 20);
    EXPECT_TRUE(std::is_sorted(trace.shown.begin() + static_cast<long>(held), trace.shown.end()));
    EXPECT_EQ(trace.shown.back(), 35);
    EXPECT_EQ(settings->GemsTexts[0]->transform()->localScale(), (Engine::Vector3{1, 1, 1}));
}

TEST_F(SettingsManagerTest, AChangeThatLeavesACounterAsItIsStartsNoCountUp) {
    Open(GemsManager::MAX_GEMS - 2);
    settings->GemsTexts[1]->text = std::to_string(GemsManager::MAX_GEMS);  // already shows the coming balance
    GemsManager::GiveGems(2, [] {});
    // Eight frames cover the payment delay of 0.1 s, so the wallet is full before more gems are
    // offered.
    Seconds(0.125f);
    ASSERT_EQ(GemsManager::Gems(), GemsManager::MAX_GEMS);
    GemsManager::GiveGems(50, [] {});  // nothing fits: the balance is announced unchanged
    Seconds(0.125f);

    std::vector<std::string> second;
    for (int i = 0; i < 96; ++i) {
        world->Step(kFrame);
        second.push_back(Counter(1));
    }
    // The second counter must not drop back to an older number in any frame. The first one, which
    // opened at 9997, ends on the same balance.
    EXPECT_TRUE(std::all_of(second.begin(), second.end(), [](const std::string& s) { return s == "9999"; }));
    EXPECT_EQ(settings->GemsTexts[1]->transform()->localScale(), (Engine::Vector3{1, 1, 1}));
    EXPECT_EQ(Counter(0), "9999");
}

TEST_F(SettingsManagerTest, AFullWalletHidesTheGiftAndFiresNoGiftTrigger) {
    // One gift is already due when the menu opens; the other falls due while it is open.
    for (const int dueIn : {-10, 5}) {
        SCOPED_TRACE(dueIn);
        world = std::make_unique<Engine::World>();
        Open(GemsManager::MAX_GEMS, dueIn);
        for (const auto& item : settings->GiftObjects) EXPECT_FALSE(item->activeSelf());
        Reopen();
        WallClock::Advance(10);  // the gift falls due
        Seconds(2);
        EXPECT_FALSE(Fired(SettingsManager::GIFT_ANIMATION_ENABLED));
        EXPECT_FALSE(Fired(SettingsManager::GIFT_ANIMATION_DISABLED));
        for (const auto& item : settings->GiftObjects) EXPECT_FALSE(item->activeSelf());
        // Open computes due times from kNow, so the advanced clock has to go back before the next
        // case.
        WallClock::Set(kNow);
    }
}

TEST_F(SettingsManagerTest, TheGiftCountsDownAndCallsForAttentionWhenItFallsDue) {
    Open(100, 3);
    EXPECT_TRUE(Fired(SettingsManager::GIFT_ANIMATION_DISABLED));
    EXPECT_FALSE(Fired(SettingsManager::GIFT_ANIMATION_ENABLED));
    ClearTriggers();
    world->Step(kFrame);  // the gift's first tick
    EXPECT_EQ(settings->GiftTimerText->text, "0:00:03");
    for (const auto& item : settings->GiftObjects) EXPECT_TRUE(item->activeSelf());
    EXPECT_FALSE(Fired(SettingsManager::GIFT_ANIMATION_DISABLED)) << "no change, no trigger";

    // Four seconds take the clock past the due time of 3 s, and the frames that follow let the
    // menu notice it. The finished text has two hour digits where the running countdown has one.
    WallClock::Advance(4);
    Seconds(1);
    EXPECT_EQ(settings->GiftTimerText->text, "00:00:00");
    EXPECT_TRUE(settings->currectGiftState);
    EXPECT_TRUE(Fired(SettingsManager::GIFT_ANIMATION_ENABLED));
    EXPECT_FALSE(Fired(SettingsManager::GIFT_ANIMATION_DISABLED));

    ClearTriggers();
    Reopen();  // every opening of the menu plays the gift's state again
    EXPECT_TRUE(Fired(SettingsManager::GIFT_ANIMATION_ENABLED));
}

// The store and studio links go to the system only through the URL allow-list.
class SettingsLinksTest : public SettingsManagerTest {
protected:
    // The opener records the URL and returns true, so a test starts no browser. It captures this
    // fixture and must not be called after the test has ended.
    void SetUp() override {
        SettingsManagerTest::SetUp();
        Engine::Settings::Reload();  // the shipped settings, whatever assets folder an earlier test read
        Engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // The directory is cleared before the reload, which would otherwise read the temporary folder
    // again. That folder is a member, so it still exists here.
    void TearDown() override {
        Engine::Paths::SetAssetsDirectory({});
        Engine::Settings::Reload();
        SettingsManagerTest::TearDown();
    }
    // The reload comes last: any earlier and it would still read the previous settings.
    void UseSettings(const std::string& json) {
        assets.Write("settings.json", json);
        Engine::Paths::SetAssetsDirectory(assets.Path());
        Engine::Settings::Reload();
    }

    EngineTests::TempDir assets;
    std::vector<std::string> opened;
};

TEST_F(SettingsLinksTest, TheShippedSettingsOpenTheStorePageAndTheStudioPage) {
    Open(0);
    settings->RateUs();
    settings->OpenFacebookPage();
    ASSERT_EQ(opened.size(), 2u);
    // The identifier is appended unescaped here, so the comparison holds as long as the shipped
    // one needs no escaping.
    EXPECT_EQ(opened[0], "market://details?id=" + Engine::Settings::GetString("storeId"));
    EXPECT_TRUE(opened[1].starts_with("https://")) << opened[1];
    EXPECT_EQ(opened[1], Engine::Settings::GetString("studioPageUrl"));
}

TEST_F(SettingsLinksTest, HostileOrMissingLinkSettingsOpenNothing) {
    // The first row's raw string has the delimiter j because its text contains a closing
    // parenthesis followed by a quote, which would end a plain one. The line break in the fourth
    // row is a JSON escape and becomes a real one when parsed. The storeId is empty in the first
    // row and absent from the others, so RateUs has nothing to open in either form.
    const struct {
        const char* settings;
        const char* refusal;
    } cases[] = {
        {R"j({"storeId": "", "studioPageUrl": "javascript:alert(1)"})j", "OpenURL refused"},
        {R"({"studioPageUrl": "file:///etc/passwd"})", "OpenURL refused"},
        {R"({"studioPageUrl": "-e https://example.test"})", "OpenURL refused"},
        {R"({"studioPageUrl": "https://example.test/\nrm"})", "OpenURL refused"},
        {R"({"studioPageUrl": ""})", "studioPageUrl"},
    };
    Open(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        // The menu is already open when the settings change, so the links have to be looked up at
        // the press. The capture starts after the reload and covers just the two presses.
        UseSettings(c.settings);
        Engine::LogCapture log;
        settings->OpenFacebookPage();
        settings->RateUs();
        // The streamed front() is evaluated only when the check fails, and then the list has an
        // element.
        EXPECT_TRUE(opened.empty()) << opened.front();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.refusal));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "storeId"));
    }
}

TEST_F(SettingsLinksTest, TheStoreIdentifierStaysOneQueryValue) {
    UseSettings(R"({"storeId": "com.studio.game&id=evil#x"})");
    Open(0);
    settings->RateUs();
    ASSERT_EQ(opened.size(), 1u);
    // The characters &, = and # become %26, %3D and %23. Left as they are, they would start a
    // second parameter and a fragment.
    EXPECT_EQ(opened[0], "market://details?id=com.studio.game%26id%3Devil%23x");
}

// The start area of the main menu.
class StartGameMenuTest : public ::testing::Test {
protected:
    // Wiping the preferences on both sides makes each test begin as a new player and leaves no
    // level for later tests.
    void SetUp() override { PlayerPrefs::DeleteAll(); }
    void TearDown() override { PlayerPrefs::DeleteAll(); }

    // Builds the screen under an inactive object and switches it on last, so the mode panels and
    // texts are assigned before the menu opens.
    StartGameMenu* Open() {
        GameObject* go = GameObject::Create("MainMenu");
        go->SetActive(false);
        go->AddComponent<Engine::CanvasGroup>();
        GameObject* panel = GameObject::Create("Panel", go->transform());
        auto* screen = go->AddComponent<StartGameMenu>();
        screen->levelMode = GameObject::Create("LevelMode", panel->transform());
        screen->endlessMode = GameObject::Create("EndlessMode", panel->transform());
        screen->levelTitle = GameObject::Create("LevelTitle", panel->transform())->AddComponent<Engine::Text>();
        screen->levelNumber = GameObject::Create("LevelNumber", panel->transform())->AddComponent<Engine::Text>();
        screen->endlessMode->SetActive(true);  // as authored: the menu itself must choose level mode
        go->SetActive(true);
        return screen;
    }

    Engine::World world;
};

TEST_F(StartGameMenuTest, OpensInLevelModeShowingTheLevelToPlay) {
    PlayerPrefs::SetInt(Quillfen::Vorlane::Level::levelKey, 27);
    StartGameMenu* screen = Open();
    EXPECT_TRUE(screen->levelMode->activeSelf());
    EXPECT_FALSE(screen->endlessMode->activeSelf());
    EXPECT_EQ(screen->levelTitle->text, "27");
    EXPECT_EQ(screen->levelNumber->text, "27");
}

TEST_F(StartGameMenuTest, ChangeModeSwapsThePanelsAndReopeningReturnsToLevelMode) {
    StartGameMenu* screen = Open();
    EXPECT_EQ(screen->levelTitle->text, "1");  // a new player's level
    screen->ChangeMode();
    EXPECT_TRUE(screen->endlessMode->activeSelf());
    EXPECT_FALSE(screen->levelMode->activeSelf());
    screen->ChangeMode();
    EXPECT_FALSE(screen->endlessMode->activeSelf());
    EXPECT_TRUE(screen->levelMode->activeSelf());

    // Leaves the screen in endless mode, so that reopening has a mode to undo.
    screen->ChangeMode();
    PlayerPrefs::SetInt(Quillfen::Vorlane::Level::levelKey, 2);  // a level won meanwhile
    screen->gameObject()->SetActive(false);
    screen->gameObject()->SetActive(true);
    EXPECT_TRUE(screen->levelMode->activeSelf());
    EXPECT_FALSE(screen->endlessMode->activeSelf());
    EXPECT_EQ(screen->levelNumber->text, "2");
}

}  // namespace
