#include "scene/GameScene.h"

#include "ads/MaxManager.h"
#include "audio/SoundManager.h"
#include "audio/SoundSynth.h"
#include "flow/GameManager.h"
#include "localization/LocalizationMaster.h"
#include "platform/core/GameObject.h"
#include "platform/io/DesktopUrlOpener.h"
#include "player/PlayerControl.h"
#include "progression/GemsManager.h"
#include "progression/GiftsManager.h"
#include "progression/ProgressManager.h"
#include "progression/UpgradesManager.h"
#include "scene/ConsentSceneBuilder.h"
#include "scene/ControlsToggleBuilder.h"
#include "scene/CraftBuilder.h"
#include "scene/HudBuilder.h"
#include "scene/MenuBindings.h"
#include "scene/MenuSceneBuilder.h"
#include "scene/PlayerRig.h"
#include "scene/SceneSprites.h"
#include "scene/TrackMaterials.h"
#include "scene/TunnelBuilder.h"
#include "services/GameCenterRepoter.h"
#include "services/ShareManager.h"
#include "ui/HUD.h"
#include "ui/SettingsManager.h"
#include "ui/StartGameMenu.h"
#include "world/ColorsManager.h"
#include "world/GameLayers.h"
#include "world/LevelManager.h"
#include "world/ProgressBar.h"
#include "world/SkyColors.h"

#include <string>

namespace Quillfen::Vorlane {
namespace {

// Each on an object of its own: a duplicate made by a later scene load destroys only its object.
void BuildManagers() {
    // First, so that the language is chosen before anything asks for a text.
    Engine::GameObject::Create("LocalizationMaster")->AddComponent<LocalizationMaster>();
    Engine::GameObject::Create("GemsManager")->AddComponent<GemsManager>();
    Engine::GameObject::Create("UpgradesManager")->AddComponent<UpgradesManager>();
    auto* progress = Engine::GameObject::Create("ProgressManager")->AddComponent<ProgressManager>();
    for (int i = 1; i <= 5; ++i) progress->textures.push_back(SceneSprites::Get("LevelBadge" + std::to_string(i)));
    Engine::GameObject::Create("GiftsManager")->AddComponent<GiftsManager>();
    auto* share = Engine::GameObject::Create("ShareManager")->AddComponent<ShareManager>();
    share->shareScoreKey = "share_score";
    share->shareAppKey = "share_app";
    // The store's page: a link every device the message reaches can open.
    share->GAME_URL = Engine::DesktopUrlOpener::WebAddressFor(SettingsManager::StoreLink());
    Engine::GameObject::Create("GameCenterRepoter")->AddComponent<GameCenterRepoter>();
    // Its units are the build settings; it starts the ad SDK only once the consent step lets it.
    Engine::GameObject::Create("MaxManager")->AddComponent<MaxManager>();
}

void BuildColors(const TrackMaterials& materials) {
    auto* colors = Engine::GameObject::Create("ColorsManager")->AddComponent<ColorsManager>();
    colors->changeColorSpeed = 4;
    colors->framesToChangeSecondColor = 20;
    colors->colors = {{1.0f, 0.45f, 0.1f}, {0.95f, 0.2f, 0.45f}, {0.3f, 0.85f, 0.4f},
                      {0.2f, 0.6f, 1.0f},  {0.75f, 0.3f, 1.0f},  {1.0f, 0.85f, 0.2f}};
    colors->obstaclesMaterial = materials.ObstacleMaterials();
    colors->tunnelMaterial = materials.TunnelMaterials();
    colors->gameObject()->AddComponent<SkyColors>();
}

GameManager* BuildGameManager() {
    auto* game = Engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    game->advertMode = AdvertMode::WatchToContinue;
    game->numRunsBetweenAdverts = 3;
    game->limitToRevive = 500;  // a revive is offered after 500 m, the next after 1000 m, ...
    return game;
}

void BuildSound() {
    auto* sound = Engine::GameObject::Create("SoundManager")->AddComponent<Quillfen::SoundManager>();
    sound->sounds = Quillfen::SoundSynth::Sounds();
    sound->music = Quillfen::SoundSynth::Music();
}

void BuildInterface(LevelManager* scroller, PlayerControl& player, GameManager* game) {
    Engine::Transform* canvas = MenuSceneBuilder::BuildCanvas()->transform();
    HUD* hud = HudBuilder::Build(canvas);
    scroller->progressBar = HudBuilder::LevelProgress(hud);
    const MenuParts menus = MenuSceneBuilder::BuildMenus(canvas);
    // Here, where the player and the menus meet: the toggle is the player's.
    ControlsToggleBuilder::Build(menus.main.screen->transform(), player);
    // Over the menus, under the popup and the fader; it needs the privacy menu built.
    ConsentSceneBuilder::Build(canvas, menus.privacy.settings);
    MenuSceneBuilder::BuildInfoPopup(canvas);
    MenuSceneBuilder::BuildScreenFade(canvas);
    MenuBindings::Bind(menus, game);
}

}  // namespace

void GameScene::Build() {
    GameLayers::Define();
    const TrackMaterials materials = TrackMaterials::Create();
    BuildManagers();
    PlayerControl* player = PlayerRig::Build(materials);
    CraftBuilder::BuildPickupFeedback(materials);
    LevelManager* scroller = TunnelBuilder::Build(materials);
    BuildColors(materials);
    GameManager* game = BuildGameManager();
    BuildSound();
    BuildInterface(scroller, *player, game);
}

}  // namespace Quillfen::Vorlane
