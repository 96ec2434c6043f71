#include "scene/GameSceneFixture.h"

#include "audio/SoundManager.h"
#include "consent/ThreadDispatcher.h"
#include "flow/GameManager.h"
#include "localization/LocalizationMaster.h"
#include "platform/core/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Application.h"
#include "platform/io/LogCapture.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/localization/LanguageManager.h"
#include "platform/physics/LayerMask.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerControl.h"
#include "progression/GemsManager.h"
#include "world/ProgressBar.h"
#include "progression/ProgressManager.h"
#include "scene/TrackPatterns.h"
#include "ui/HUD.h"
#include "ui/InfoPopup.h"
#include "world/CameraLookAhead.h"
#include "world/CameraShake.h"
#include "world/ColorsManager.h"
#include "world/GameLayers.h"
#include "world/Level.h"
#include "world/LevelBlock.h"
#include "world/LevelEnd.h"
#include "world/LevelManager.h"
#include "world/LevelSection.h"
#include "world/SectionBreak.h"
#include "world/SwitchInsideOutside.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace Quillfen::Vorlane;

namespace {

std::string Errors(const Engine::LogCapture& log) {
    std::string out;
    for (const Engine::LogLine& line : log.Lines())
        if (line.level != Engine::LogLevel::Info) out += line.message + "\n";
    return out;
}

class GameSceneTest : public SceneTests::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        scroller = Engine::FindObjectOfType<LevelManager>();
        player = Engine::FindObjectOfType<PlayerControl>();
        ASSERT_TRUE(scroller && player);
    }

    template <typename T>
    static bool Has(const LevelBlock* block) {
        return block && !block->gameObject()->GetComponentsInChildren<T>(true).empty();
    }

    LevelManager* scroller = nullptr;
    PlayerControl* player = nullptr;
};

}  // namespace

TEST_F(GameSceneTest, LoadsAndIdlesBehindTheMenusWithoutComplaint) {
    RunUntil([] { return false; }, 3);
    EXPECT_EQ(Errors(log), "");
    EXPECT_EQ(GameManager::CurrentState(), GameState::InMenus);
    EXPECT_FALSE(scroller->activeBlocks.empty());
    EXPECT_GT(scroller->TotalDistance(), 50);

    Engine::Camera* camera = Engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->GetComponent<CameraLookAhead>(), nullptr);
    EXPECT_NE(camera->GetComponent<CameraShake>(), nullptr);
    EXPECT_TRUE(camera->transform()->IsChildOf(player->transform()));

    // The fader has uncovered the menus and switched itself off.
    Engine::GameObject* canvas = Engine::GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    Engine::Transform* fader = canvas->transform()->Find("ScreenFade");
    ASSERT_NE(fader, nullptr);
    EXPECT_NE(fader->gameObject()->GetComponent<Engine::CanvasGroup>(), nullptr);
    EXPECT_EQ(fader->GetSiblingIndex(), canvas->transform()->childCount() - 1);  // drawn over everything
    EXPECT_NE(Engine::FindObjectOfType<InfoPopup>(), nullptr);

    const HUD* hud = Engine::FindObjectOfType<HUD>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->canvasGroup && hud->distanceText && hud->speedText && hud->leftArrow && hud->rightArrow);
    EXPECT_NE(hud->leftArrow->GetComponent<Engine::Image>(), nullptr);
    EXPECT_TRUE(scroller->progressBar);

    EXPECT_EQ(game->advertMode, AdvertMode::WatchToContinue);
    EXPECT_GT(game->limitToRevive, 0);
    EXPECT_GT(game->numRunsBetweenAdverts, 1);

    EXPECT_NE(LocalizationMaster::Instance(), nullptr);

    const auto* sound = Engine::FindObjectOfType<Quillfen::SoundManager>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->sounds.size(), 3u);
    EXPECT_EQ(sound->music.size(), 2u);
}

// The colour cycler paints the materials the track is drawn with: one shared material repaints
// every block, already generated or not.
TEST_F(GameSceneTest, TheColourCyclerPaintsTheTracksOwnMaterials) {
    const ColorsManager* colors = Engine::FindObjectOfType<ColorsManager>();
    ASSERT_NE(colors, nullptr);
    ASSERT_GE(colors->colors.size(), 2u);
    int obstacles = 0, walls = 0;
    for (const auto& section : scroller->sections)
        for (const Engine::MeshRenderer* r : section->gameObject()->GetComponentsInChildren<Engine::MeshRenderer>(true)) {
            const auto& m = r->sharedMaterial;
            if (std::find(colors->obstaclesMaterial.begin(), colors->obstaclesMaterial.end(), m) != colors->obstaclesMaterial.end()) ++obstacles;
            if (std::find(colors->tunnelMaterial.begin(), colors->tunnelMaterial.end(), m) != colors->tunnelMaterial.end()) ++walls;
        }
    EXPECT_GT(obstacles, 100);
    EXPECT_GT(walls, 100);
}

// The order the levels file counts on, and what each kind of section must hold so that runs flow:
// the switch that opens a playable section, the break that ends it, the finish line after a plan.
TEST_F(GameSceneTest, SectionsAreWhereTheLevelNumberingExpectsThem) {
    std::vector<std::string> expected = {"SectionIdle", "SectionStart", "SectionFinish"};
    for (int e = 1; e <= 8; ++e) expected.push_back("SectionIn" + std::to_string(e));
    for (int e = 1; e <= 4; ++e) expected.push_back("SectionOut" + std::to_string(e));
    ASSERT_EQ(scroller->sections.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(scroller->sections[i]->gameObject()->name, expected[i]);
    EXPECT_EQ(scroller->insideSectionsCount, 10);  // "SectionOut1" at 11 is outside section 1

    int faster = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        const LevelSection* s = scroller->sections[i].get();
        EXPECT_GE(s->blocks.size(), 3u);
        for (const auto& middle : s->blocks) {
            EXPECT_FALSE(Has<SwitchInsideOutside>(middle.get()));
            EXPECT_FALSE(Has<SectionBreak>(middle.get()));
            EXPECT_FALSE(Has<LevelEnd>(middle.get()));
        }
        ASSERT_TRUE(s->firstBlock);
        const auto* change = s->firstBlock->GetComponent<SwitchInsideOutside>();
        ASSERT_NE(change, nullptr);
        EXPECT_EQ(change->insideTunnel, i <= 10);
        EXPECT_FLOAT_EQ(change->playerRadius, 8);
        EXPECT_EQ(Has<LevelEnd>(s->firstBlock.get()), i == 2);
        if (i < 3) {
            // The start section counts with the first planned one in the level's progress.
            EXPECT_FALSE(s->lastBlock);
            continue;
        }
        ASSERT_TRUE(s->lastBlock);
        const auto breaks = s->lastBlock->gameObject()->GetComponentsInChildren<SectionBreak>(true);
        ASSERT_EQ(breaks.size(), 1u);
        const std::string& key = breaks[0]->message_key;
        if (breaks[0]->increaseFactor > 1) {
            ++faster;
            EXPECT_TRUE(key == TrackPatterns::SPEED_UP_KEY || key == TrackPatterns::FASTER_KEY) << key;
        }
        for (const std::string& language : Engine::LanguageManager::SupportedCultures()) {
            ASSERT_TRUE(Engine::LanguageManager::Instance().ChangeLanguage(language));
            EXPECT_TRUE(Engine::LanguageManager::Instance().HasKey(key)) << key << " in " << language;
        }
        // The shortest pass (a third of the configured length) still reaches the last block.
        EXPECT_GE(static_cast<int>(s->sectionLength) / 3, 2);
    }
    EXPECT_GE(faster, 4);
}

// The first level end to end, with the vehicle made invincible: the tunnel goes through the start
// section, inside section 1, "SectionOut1" on the outside, and meets the finish line inside again.
TEST_F(GameSceneTest, TheFirstLevelRunsToItsFinishLine) {
    game->OnStartLevelPressed();
    ASSERT_TRUE(RunUntil([] { return GameManager::CurrentState() == GameState::Playing; }, 3));
    player->isInvincible = true;
    bool wentOutside = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            wentOutside = wentOutside || !player->InsideTunnel();
            return GameManager::CurrentState() == GameState::Win;
        },
        120));
    EXPECT_TRUE(wentOutside);
    EXPECT_TRUE(player->InsideTunnel());
    EXPECT_FLOAT_EQ(scroller->finishedSections, 2);
    EXPECT_FLOAT_EQ(scroller->progress, 1);
    EXPECT_EQ(Level::CurrentLevel(), 2);
    EXPECT_EQ(Errors(log), "");
}

// A player who presses play on the menu's first frame gets a run whose first frame fills the tunnel
// from blocks prepared behind the menu and its cover: that frame makes no block there and then.
TEST_F(GameSceneTest, PlayPressedAtOnceStartsTheRunFromBlocksPreparedBehindTheMenu) {
    const auto blocks = [] { return Engine::FindObjectsOfType<LevelBlock>(true).size(); };
    Press("MainMenu/Panel/LevelMode/PlayButton");
    for (int frame = 0;; ++frame) {
        ASSERT_LT(frame, 300) << "the run never generated its tunnel";
        const size_t before = blocks();
        world.Step(kFrame);
        if (GameManager::CurrentState() != GameState::Playing || !scroller->GeneratedLastFrame()) continue;
        EXPECT_LE(blocks(), before) << "the run's first frame copied blocks";
        EXPECT_GE(scroller->activeBlocks.size(), 5u);
        break;
    }
    EXPECT_EQ(Errors(log), "");
}

// Endless runs walk through every section, the finish section included, without ending as a win.
TEST_F(GameSceneTest, AnEndlessRunPassesTheFinishSectionAndGoesOn) {
    game->OnStartEndlessGamePressed();
    ASSERT_TRUE(RunUntil([] { return GameManager::CurrentState() == GameState::Playing; }, 3));
    player->isInvincible = true;
    ASSERT_TRUE(RunUntil([&] { return scroller->currentSectionIdx >= 5; }, 120));
    RunUntil([] { return false; }, 10);
    EXPECT_EQ(GameManager::CurrentState(), GameState::Playing);
    EXPECT_GE(scroller->finishedSections, 2);
    EXPECT_EQ(Errors(log), "");
}

// A scene load builds everything again; the managers kept across loads stay single and the new
// scene's copies give way.
TEST_F(GameSceneTest, ReloadingKeepsOneOfEachPersistentManager) {
    RunUntil([] { return false; }, 1);
    world.ReloadScene();
    RunUntil([] { return false; }, 2);
    EXPECT_EQ(Engine::FindObjectsOfType<GemsManager>().size(), 1u);
    EXPECT_EQ(Engine::FindObjectsOfType<ProgressManager>().size(), 1u);
    EXPECT_EQ(Engine::FindObjectsOfType<LocalizationMaster>().size(), 1u);
    EXPECT_EQ(Engine::FindObjectsOfType<LevelManager>().size(), 1u);
    EXPECT_EQ(GameManager::CurrentState(), GameState::InMenus);
    EXPECT_FALSE(GameManager::LevelManager()->activeBlocks.empty());
    EXPECT_EQ(Errors(log), "");
}

// The vehicle's own sounds come from the scene's sound manager: the controls switch clicks, and a
// crash (left to happen with no steering) explodes.
TEST_F(GameSceneTest, TheVehiclePlaysItsSoundsThroughTheSoundManager) {
    const Engine::AudioSource* sfx = Quillfen::SoundManager::soundMan()->sfxAudio.get();
    ASSERT_NE(sfx, nullptr);
    auto playing = [sfx] { return sfx->isPlaying() && sfx->clip ? sfx->clip->name : std::string(); };
    RunUntil([] { return false; }, 1);
    player->ToggleControls();
    EXPECT_EQ(playing(), "ButtonPress");

    game->OnStartLevelPressed();
    ASSERT_TRUE(RunUntil([] { return GameManager::CurrentState() == GameState::Playing; }, 3));
    ASSERT_TRUE(RunUntil([&] { return player->crashed; }, 60));
    EXPECT_EQ(playing(), "Explosion");
}
