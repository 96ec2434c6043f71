/*
 * Takes the win screen through its whole stay: the coins count up, the exits are held back, a
 * cursor sweeps over the multiplier cells, a video may multiply the reward, and an exit button
 * pays it out. SetUp builds the win and coins screens with their scene builders over an inactive
 * manager and player. Present shows the screen without a fade, and SweepTo steps frames until the
 * cursor heads for a given cell. The reward begins at 471 coins with a shower of 10, and a watched
 * video multiplies both by the number of the cell the cursor heads for.
 */
#include "ui/WinMenu.h"

#include "flow/GameManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "player/PlayerControl.h"
#include "progression/GemsManager.h"
#include "progression/PlayerPrefsG.h"
#include "progression/StoreFixture.h"
#include "progression/UpgradesManager.h"
#include "scene/CoinsMenuBuilder.h"
#include "scene/MenuSceneBuilder.h"
#include "scene/WinMenuBuilder.h"
#include "ui/CoinsScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quillfen::Vorlane;

namespace {

constexpr float kFrame = 1.0f / 64;

// The scene's win screen with the coins screen as its child, over a game manager and a player whose
// objects are inactive (only their fields are used), at coins level 3.
class WinMenuTest : public ProgressionTests::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // Stored before any of the objects below are created. The 471 coins expected in the tests
        // rest on this level.
        PlayerPrefsG::SetInt(UpgradesManager::COINS_LEVEL_KEY, 3);
        Engine::GameObject::Create("GemsManager")->AddComponent<GemsManager>();
        Engine::GameObject* standby = Engine::GameObject::Create("standby");
        standby->SetActive(false);
        celebration = Engine::GameObject::Create("Celebration");
        celebration->SetActive(false);
        player = standby->AddComponent<PlayerControl>();
        player->particleCelebration = celebration;
        manager = standby->AddComponent<GameManager>();
        manager->player = player;
        manager->ClaimWorld();  // its object stays inactive

        Engine::Transform* canvas = MenuSceneBuilder::BuildCanvas()->transform();
        win = WinMenuBuilder::Build(canvas);
        coins = CoinsMenuBuilder::Build(canvas);
        // The coins screen is a child only by being in this list: both screens are built on the
        // same canvas.
        win->children.emplace_back(coins);
        manager->coinsScreenObject = coins;
        // BuildMenus is not used here, so the two screens are switched off by hand to begin
        // hidden.
        win->gameObject()->SetActive(false);
        coins->gameObject()->SetActive(false);
        world.Step(kFrame);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Rounds to the nearest frame: 1.9 s becomes 122 frames and 0.2 s becomes 13.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    void Present() { win->Show(0, TransitionDirection::Forward, nullptr); }
    Engine::Button* ButtonNamed(const char* name) const {
        return win->transform()->Find(std::string("Panel/") + name)->gameObject()->GetComponent<Engine::Button>();
    }
    bool ExitsShown() const {
        // One hidden exit is enough for false, so a false result does not mean that both are
        // hidden.
        for (const auto& b : win->menuBtns)
            if (!b->activeSelf()) return false;
        return true;
    }
    // The multiplier the video button offers, from its first line.
    int Offered() const { return std::stoi(win->duplerAdBtnTxt->text); }
    // Runs the sweep until the cursor heads for `cell`.
    void SweepTo(int cell) {
        // The limit of 2000 frames, about 31 s, keeps a sweep that never gets there from hanging
        // the test. If the cursor already heads for the cell, only the single frame below is
        // stepped.
        for (int i = 0; i < 2000 && win->index != cell; ++i) world.Step(kFrame);
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_EQ(win->index, cell);
        world.Step(kFrame);  // one moving frame writes the label
    }

    Engine::World world;
    GameManager* manager = nullptr;
    PlayerControl* player = nullptr;
    Engine::GameObject* celebration = nullptr;
    WinMenu* win = nullptr;
    CoinsScreen* coins = nullptr;
};

TEST(WinMenuMultiplier, TheRowIsSymmetricWithItsLargestInTheMiddle) {
    // Both ends are worth 2 and each cell further in adds one, so cell 3 of 5, one from the right
    // end, gives 3. A row with an even count has two equal cells in the middle, as in 2 3 3 2.
    const std::vector<std::vector<int>> rows = {{2}, {2, 2}, {2, 3, 3, 2}, {2, 3, 4, 3, 2}, {2, 3, 4, 5, 4, 3, 2}};
    for (const std::vector<int>& row : rows) {
        const int n = static_cast<int>(row.size());
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(WinMenu::Multiplier(i, n), row[static_cast<size_t>(i)]) << n << " cells, cell " << i;
    }
}

TEST_F(WinMenuTest, CreationCollectsTheCellsAndPutsTheCursorOnTheFirst) {
    ASSERT_EQ(win->duplerButtons.size(), 5u);
    ASSERT_EQ(win->duplerTxts.size(), 5u);
    ASSERT_EQ(win->duplerOutlines.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(win->duplerTxts[i]->transform()->parent(), win->duplerButtons[i]->transform());
        EXPECT_EQ(win->duplerOutlines[i]->transform()->parent(), win->duplerButtons[i]->transform());
        // The cells are 56 apart and centred on 0, from -112 for the first to 112 for the fifth.
        EXPECT_EQ(win->duplerButtons[i]->transform()->localPosition().x, -112.0f + 56.0f * static_cast<float>(i));
    }
    EXPECT_EQ(win->firstCursorXPos, -112);
    EXPECT_EQ(win->duplerCursor->transform()->localPosition().x, -112);
    EXPECT_EQ(win->cursorFrame->transform()->localPosition().x, -112) << "the frame on the first cell";
    // The cursor starts on the very cell it heads for, so the first cell counts as reached at the
    // start of a sweep.
    EXPECT_EQ(win->GetCurrentIndexTargetXPos(), -112);
}

TEST_F(WinMenuTest, ANewWinShowsTheLevelsCoinsAndHoldsTheExitsBackForTwoSeconds) {
    Present();
    EXPECT_EQ(win->rewardBaseTxt->text, "+0") << "the coins count up";
    // The amount is final from the start; only its label climbs towards it.
    EXPECT_EQ(win->rewardAmount, 471);
    EXPECT_EQ(win->allCoinsAnimation, 10);
    EXPECT_TRUE(celebration->activeSelf()) << "the vehicle celebrates while the screen is up";
    for (const auto& d : win->duplerObjects) EXPECT_TRUE(d->activeSelf());
    // With the 0.2 s below this brackets the two seconds: 122 frames are 1.91 s and 135 are 2.11
    // s.
    Seconds(1.9f);
    EXPECT_EQ(win->rewardBaseTxt->text, "+471");
    EXPECT_FALSE(win->menuBtns[0]->activeSelf());
    EXPECT_FALSE(win->menuBtns[1]->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(ExitsShown());

    // Leaving while the exits are held back shows them at once.
    Present();
    // The exits had appeared in the first showing, so finding them gone here proves that a new
    // showing hides them again.
    Seconds(0.5f);
    EXPECT_FALSE(ExitsShown());
    // With a zero fade everything checked below happens within the call, without a frame being
    // stepped.
    win->Hide(0, TransitionDirection::Forward, nullptr);
    EXPECT_TRUE(ExitsShown());
    EXPECT_FALSE(celebration->activeSelf());
}

// What the player sees of the sweep: the frame sits on one cell at a time, and a lit cell is always
// the framed one, whose multiplier the video button offers.
TEST_F(WinMenuTest, TheCursorSweepsBackAndForthLightingTheCellItHeadsFor) {
    Present();
    std::vector<int> visited;
    std::vector<int> offered;
    const Engine::Image* frameImage = win->cursorFrame->GetComponent<Engine::Image>();
    for (int frame = 0; frame < 2000 && visited.size() < 10; ++frame) {
        // Kept from before the step: if the index differs afterwards, the cursor has reached this
        // cell and now heads for the next.
        const int before = win->index;
        world.Step(kFrame);
        const float frameX = win->cursorFrame->transform()->localPosition().x;
        // Stays -1 if the frame is on no cell. The comparison of x is exact, which works because
        // the frame is placed at a cell's own position and does not glide along with the cursor.
        int framed = -1;
        for (int i = 0; i < 5; ++i)
            if (win->duplerButtons[static_cast<size_t>(i)]->transform()->localPosition().x == frameX) framed = i;
        ASSERT_GE(framed, 0) << "the frame between cells at x " << frameX;
        EXPECT_EQ(frameImage->color, win->duplerColors[static_cast<size_t>(framed)]);
        for (int i = 0; i < 5; ++i)
            if (win->duplerOutlines[static_cast<size_t>(i)]->enabled()) {
                EXPECT_EQ(i, framed) << "a cell lit away from the frame";
                // Offered reads the digits at the start of the label and stops at the x, so "4x =
                // 1884" gives 4.
                EXPECT_EQ(Offered(), WinMenu::Multiplier(i, 5));
            }
        if (win->index != before) {
            visited.push_back(before);
            // The cell just reached goes dark; the one now approached lights on the next frame.
            EXPECT_EQ(win->duplerTxts[static_cast<size_t>(before)]->color, Engine::Color::black());
            EXPECT_FALSE(win->duplerOutlines[static_cast<size_t>(before)]->enabled());
            // This step is taken outside the before and after comparison, so a change of index in
            // it would be missed. The check relies on the cursor needing more than one frame from
            // cell to cell.
            world.Step(kFrame);
            const auto heading = static_cast<size_t>(win->index);
            EXPECT_EQ(win->duplerTxts[heading]->color, Engine::Color::white());
            EXPECT_TRUE(win->duplerOutlines[heading]->enabled());
            EXPECT_EQ(win->cursorFrame->transform()->localPosition().x, win->GetCurrentIndexTargetXPos());
            offered.push_back(Offered());
        }
    }
    // The cells in the order they were reached, with the far end listed once because the sweep
    // turns round on it. The offers run one cell ahead: on reaching cell 0 the cursor heads for
    // cell 1, which is worth 3.
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4, 3, 2, 1, 0, 1}));
    EXPECT_EQ(offered, (std::vector<int>{3, 4, 3, 2, 3, 4, 3, 2, 3, 4}));
}

TEST_F(WinMenuTest, TheVideoButtonOffersTheMultipliedCoins) {
    Present();
    SweepTo(1);
    // The second number is the reward times the multiplier: 3 times 471 is 1413, and 4 times 471
    // is 1884 for the middle cell.
    EXPECT_EQ(win->duplerAdBtnTxt->text, "3x = 1413");
    SweepTo(2);
    EXPECT_EQ(win->duplerAdBtnTxt->text, "4x = 1884");
}

TEST_F(WinMenuTest, WithOneCellTheCursorStaysAndTheLabelIsNeverWritten) {
    Engine::GameObject* go = Engine::GameObject::Create("OneCellWin");
    // Off until the fields are filled in, since the menu sets itself up from them when the object
    // is activated.
    go->SetActive(false);
    go->AddComponent<Engine::CanvasGroup>();
    auto* cell = Engine::GameObject::Create("Cell", go->transform())->AddComponent<Engine::Image>();
    Engine::Text* cellText = Engine::GameObject::Create("Text", cell->transform())->AddComponent<Engine::Text>();
    Engine::Image* outline = Engine::GameObject::Create("Outline", cell->transform())->AddComponent<Engine::Image>();
    Engine::GameObject* cursor = Engine::GameObject::Create("Cursor", go->transform());
    // Away from the cell's x of 0 on purpose, so that the jump onto the cell can be seen. The y of
    // 4 must survive it.
    cursor->transform()->SetLocalPosition({30, 4, 0});
    auto* label = Engine::GameObject::Create("Label", go->transform())->AddComponent<Engine::Text>();
    label->text = "as built";
    auto* one = go->AddComponent<WinMenu>();
    // Only the cell is handed over; its text and outline are found among its children on creation.
    // The outline ending up disabled below confirms that.
    one->duplerButtons = {cell};
    one->duplerColors = {Engine::Color{1, 0, 0, 1}};
    one->duplerCursor = cursor->AddComponent<Engine::RectTransform>();
    cursor->AddComponent<Engine::Image>();
    one->duplerAdBtnTxt = label;
    one->rewardBaseTxt = Engine::GameObject::Create("Reward", go->transform())->AddComponent<Engine::Text>();
    go->SetActive(true);
    EXPECT_EQ(one->duplerCursor->transform()->localPosition(), (Engine::Vector3{0, 4, 0}));

    one->Show(0, TransitionDirection::Forward, nullptr);
    // Time enough for a sweep to show itself. With one cell there is no next one to head for, so
    // the index, the cursor and the label must all stay as they were.
    Seconds(3);
    EXPECT_EQ(one->index, 0);
    EXPECT_EQ(one->duplerCursor->transform()->localPosition().x, 0);
    EXPECT_EQ(cellText->color, Engine::Color::black());
    EXPECT_FALSE(outline->enabled());
    EXPECT_EQ(label->text, "as built");
}

TEST_F(WinMenuTest, TheDoublersOutcomeMultipliesOrResumesTheSweep) {
    Present();
    SweepTo(2);
    win->enableRewardBehaviour = false;  // as the video button leaves it
    win->OnWatchAdFailed();
    // A failed video gives the sweep back and leaves the multiplier cells on show, so the player
    // can try again.
    EXPECT_TRUE(win->enableRewardBehaviour);
    for (const auto& d : win->duplerObjects) EXPECT_TRUE(d->activeSelf());
    SweepTo(2);

    win->enableRewardBehaviour = false;
    // The cursor heads for the middle cell, worth 4, so 471 coins become 1884 and the shower of 10
    // becomes 40.
    win->OnWatchAdSuccess();
    Seconds(5.5f);  // counted up again
    EXPECT_EQ(win->rewardBaseTxt->text, "+1884");
    EXPECT_EQ(win->allCoinsAnimation, 40);
    EXPECT_TRUE(ExitsShown());
}

TEST_F(WinMenuTest, ContinuePaysOnceWithAShowerAndThenStartsAnEndlessRun) {
    Present();
    // Past the two seconds for which the exits are held back.
    Seconds(2.1f);
    ButtonNamed("ContinueButton")->Press();
    ButtonNamed("ContinueButton")->Press();  // a second tap while the coins fly pays nothing more
    ButtonNamed("HomeButton")->Press();
    // Still the 10 of a single shower after three presses, so neither the second tap nor the other
    // exit has added one.
    EXPECT_EQ(coins->activeCoins.size(), 10u);
    EXPECT_EQ(coins->currentCoinSprite, coins->coinSprite);
    Seconds(0.5f);
    EXPECT_EQ(GemsManager::Coins(), 471);
    // The coins are paid while the shower is still in the air, but the run has to wait for its
    // end.
    EXPECT_EQ(manager->state, GameState::InMenus);
    Seconds(1);
    EXPECT_EQ(manager->state, GameState::Playing) << "the shower's end starts the run";
    // Checked again after the shower, to show that its end does not pay a second time.
    EXPECT_EQ(GemsManager::Coins(), 471);
}

TEST_F(WinMenuTest, MainMenuShowsTheShowerThenPays) {
    Present();
    SweepTo(2);
    win->OnWatchAdSuccess();
    // Pressed straight after the video, when the label has had no frame to count up. The 1884 paid
    // below therefore comes from the amount and not from the text on screen.
    ButtonNamed("HomeButton")->Press();
    // The shower has grown with the reward, from 10 coins to 40.
    EXPECT_EQ(coins->activeCoins.size(), 40u);
    Seconds(2);
    EXPECT_EQ(GemsManager::Coins(), 1884);
    EXPECT_FALSE(coins->startCoinAnimation);
}

}  // namespace
