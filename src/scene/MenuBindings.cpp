#include "scene/MenuBindings.h"

#include "audio/SoundManager.h"
#include "flow/GameManager.h"
#include "scene/UiKit.h"
#include "ui/MenuSystem.h"
#include "world/Level.h"

namespace Quillfen::Vorlane {

void MenuBindings::Bind(const MenuParts& menus, GameManager* game) {
    UiKit::OnClick(menus.main.privacy, game, &GameManager::OpenPrivacyMenu);
    UiKit::OnClick(menus.main.leaderboard, game, &GameManager::OnGameCenterPressed);
    UiKit::OnClick(menus.privacy.back, menus.system, [](MenuSystem& system) {
        SoundManager::PlaySfx("ButtonPress");
        system.GoBack(0.5f, nullptr);
    });
    UiKit::OnClick(menus.revive.gems, game, &GameManager::ContinueWithGems);
    UiKit::OnClick(menus.revive.video, game, &GameManager::ContinueWithAdvert);
    UiKit::OnClick(menus.pause.resume, game, &GameManager::ResumeGame);
    UiKit::OnClick(menus.pause.home, game, &GameManager::OnShowMainMenu);
    // Playing again replays the mode of the run that has just ended.
    UiKit::OnClick(menus.restart.restart, game, [](GameManager& g) {
        if (Level::IsPlayingLevelMode())
            g.OnStartLevelPressed();
        else
            g.OnStartEndlessGamePressed();
    });
    UiKit::OnClick(menus.restart.home, game, &GameManager::OnShowMainMenu);
    if (menus.restart.share) UiKit::OnClick(menus.restart.share, game, &GameManager::OnSharePressed);
    // The run is over: its video offer is the gems screen, which opens over the results and comes back
    // to them.
    UiKit::OnClick(menus.restart.video, game, [](GameManager& g) {
        SoundManager::PlaySfx("ButtonPress");
        g.BuyGems();
    });
}

}  // namespace Quillfen::Vorlane
