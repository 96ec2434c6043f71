#include "GameWindow.h"

#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "progression/GemsManager.h"
#include "progression/PlayerPrefsG.h"
#include "ui/WinMenu.h"
#include "world/Level.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using AppTests::Count;
using AppTests::Orange;
using AppTests::Picture;
using AppTests::Region;
using AppTests::White;

// The saved wallet of a game run by the test, written before it starts and read after it ended.
class SavedGame {
public:
    explicit SavedGame(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}
    ~SavedGame() { Close(); }

    void Open() {
        Engine::Paths::SetDataDirectory(dataDir_);
        Engine::PlayerPrefs::ResetForTests();
    }
    void Close() {
        Engine::PlayerPrefs::ResetForTests();
        Engine::Paths::SetDataDirectory({});
    }
    void WriteGems(int gems) {
        Open();
        PlayerPrefsG::SetInt(GemsManager::GEMS_KEY, gems);
        ASSERT_TRUE(Engine::PlayerPrefs::Save());
        Close();
    }
    int Read(const char* key, int defaultValue) {
        Open();
        const int value = PlayerPrefsG::GetInt(key, defaultValue);
        Close();
        return value;
    }
    int ReadPlain(const char* key, int defaultValue) {
        Open();
        const int value = Engine::PlayerPrefs::GetInt(key, defaultValue);
        Close();
        return value;
    }

private:
    std::filesystem::path dataDir_;
};

double Brightness(const Picture& p, const Region& r) { return p.MeanBrightness(r.x0, r.y0, r.x1, r.y1); }

bool Blue(const unsigned char* p) { return p[0] < 80 && p[1] > 90 && p[1] < 150 && p[2] > 200; }
// The menus' orange under the consent form's shade.
bool Shaded(const unsigned char* p) { return p[0] > 50 && p[0] < 200 && p[0] > p[1] + 15 && p[1] > p[2] + 15; }
bool Cyan(const unsigned char* p) { return p[0] < 140 && p[1] > 180 && p[2] > 200; }
bool Gold(const unsigned char* p) { return p[0] > 220 && p[1] > 160 && p[1] < 230 && p[2] < 100; }

// Where things are in a 540 x 960 window.
constexpr Region kWindow{0, 0, 540, 960};
constexpr Region kConsentPanel{45, 235, 495, 725};
constexpr Region kConsentAccept{100, 550, 440, 610};
constexpr Region kSideButtons{110, 840, 255, 890};
constexpr Region kReviveCountdown{100, 342, 360, 358};
constexpr Region kReviveButtons[2] = {{115, 425, 425, 495}, {115, 523, 425, 587}};
constexpr Region kAdvertLabel{150, 390, 390, 450};
constexpr Region kDistance{5, 5, 165, 55};
constexpr Region kWinReward{200, 355, 340, 405};
constexpr Region kWinButtons[3] = {{115, 500, 425, 570}, {115, 588, 425, 652}, {115, 673, 425, 737}};
constexpr Region kMenuPlay{115, 495, 360, 565};

// A new player's first level, played through the window with the mouse: the consent form over the
// main menu, a level run that the autopilot steers except where the script pulls the vehicle into the
// track's obstacles, a revive paid with gems, one paid with a video, the level's end and the win
// screen's coin doubler paid with a video; then back to the main menu with the coins.
class DesktopAdvertsTest : public AppTests::GameWindowTest {};

TEST_F(DesktopAdvertsTest, RevivesWithGemsAndAVideoThenAWinWhoseCoinsAVideoMultiplies) {
    SavedGame saved(File("data"));
    saved.WriteGems(5);  // the first revive's price
    // The times follow the seeded track: held left, the vehicle crashes at 18.5 s (812 m) and at 29.4 s
    // (1243 m), past the 500 m and 1000 m a first and a second revive need; the level ends at 60 s and
    // its screen is up at 64 s. A video lasts 5 s.
    dir.Write("play.txt",
              "2.0   click  ConsentForm/Shade/Panel/AcceptButton\n"
              "3.5   click  Canvas/MainMenu/Panel/LevelMode/PlayButton\n"
              "17    hold   Left 3\n"
              "21.5  click  Canvas/ReviveMenu/Panel/GemsContinueButton\n"
              "28    hold   Left 3\n"
              "32.5  click  Canvas/ReviveMenu/Panel/VideoContinueButton\n"
              "65.5  click  Canvas/WinMenu/Panel/DuplerButton\n"
              "72    click  Canvas/WinMenu/Panel/HomeButton\n");
    const std::string shots = Screenshot(1.5f, "consent.png") + Screenshot(21, "revive.png") +
                              Screenshot(35, "video.png") + Screenshot(45, "again.png") + Screenshot(65.3f, "win.png") +
                              Screenshot(71.5f, "paid.png") + Screenshot(76, "home.png");
    ASSERT_EQ(Run("--consent required --autopilot 1 --seed 5 --fps 20 --window 540x960 --seconds 76.1 --script " +
                  File("play.txt").string() + shots),
              0)
        << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    EXPECT_NE(log.find("Consent form answered: accepted"), std::string::npos) << log;
    const Picture consent(File("consent.png")), revive(File("revive.png")), video(File("video.png")),
        again(File("again.png")), win(File("win.png")), paid(File("paid.png")), home(File("home.png"));
    ASSERT_TRUE(consent.loaded() && revive.loaded() && video.loaded() && again.loaded() && win.loaded() && paid.loaded() &&
                home.loaded())
        << log;

    // The consent form over the main menu, whose buttons show around it.
    EXPECT_GT(Count(consent, kConsentPanel, White), kConsentPanel.Area() * 3 / 5);
    EXPECT_GT(Count(consent, kConsentAccept, Blue), kConsentAccept.Area() * 3 / 4);
    EXPECT_GT(Count(consent, kSideButtons, Shaded), kSideButtons.Area() / 2);
    // The revive offer: its countdown running and both ways to pay.
    EXPECT_GT(Count(revive, kReviveCountdown, Cyan), kReviveCountdown.Area() * 3 / 4);
    for (const Region& button : kReviveButtons) EXPECT_GT(Count(revive, button, Orange), button.Area() / 2);
    // The video: a dark full-screen advert with its label.
    EXPECT_LT(Brightness(video, kWindow), 30);
    EXPECT_GT(Count(video, kAdvertLabel, White), 1500);
    // The run going on after it, the HUD counting the distance.
    EXPECT_GT(Brightness(again, kWindow), 40);
    EXPECT_GT(Count(again, kDistance, White), 300);
    // The win screen: the level's coins and the doubler's video, its exits held back for a moment;
    // once the video has paid, the doubler has gone and the exits are there.
    EXPECT_GT(Count(win, kWinReward, Gold), 1000);
    EXPECT_GT(Count(win, kWinButtons[0], Orange), kWinButtons[0].Area() / 2);
    EXPECT_EQ(Count(win, kWinButtons[1], Orange), 0);
    EXPECT_GT(Count(paid, kWinReward, Gold), 1000);
    EXPECT_EQ(Count(paid, kWinButtons[0], Orange), 0);
    for (const Region& button : {kWinButtons[1], kWinButtons[2]}) EXPECT_GT(Count(paid, button, Orange), button.Area() / 2);
    // Back in the main menu.
    EXPECT_GT(Count(home, kMenuPlay, Orange), kMenuPlay.Area() / 2);

    // Five gems paid the first revive and nothing else took any: the second was the video's.
    EXPECT_EQ(saved.Read(GemsManager::GEMS_KEY, -1), 0);
    EXPECT_EQ(saved.ReadPlain(Quillfen::Vorlane::Level::levelKey, 1), 2) << "level 1 was won";
    const int coins = saved.Read(GemsManager::COINS_KEY, -1);
    EXPECT_GE(coins, 2 * Quillfen::Vorlane::WinMenu::kCoinsPerLevel) << "the level's coins, multiplied";
}

}  // namespace
