#include "scene/MenuBindings.h"

#include "audio/SoundManager.h"
#include "flow/GameManager.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/ui/Button.h"
#include "world/Level.h"

namespace Quillfen::Vorlane {
namespace {

void OnClick(Engine::Transform* canvas, const char* path, void (*action)(GameManager&)) {
    Engine::Transform* t = canvas->Find(path);
    Engine::Button* button = t ? t->gameObject()->GetComponent<Engine::Button>() : nullptr;
    if (!button) {
        Engine::Log::Error("The scene has no button \"{}\"; it stays unbound", path);
        return;
    }
    button->onClick.Subscribe([action] {
        if (GameManager* game = GameManager::instance.get()) action(*game);
    });
}

}  // namespace

void MenuBindings::Bind(Engine::Transform* canvas) {
    OnClick(canvas, "MainMenu/Panel/PrivacyButton", [](GameManager& g) { g.OpenPrivacyMenu(); });
    OnClick(canvas, "PrivacyMenu/Panel/BackButton", [](GameManager& g) {
        SoundManager::PlaySfx("ButtonPress");
        if (g.menuSystem) g.menuSystem->GoBack(0.5f, nullptr);
    });
    OnClick(canvas, "ReviveMenu/Panel/GemsContinueButton", [](GameManager& g) { g.ContinueWithGems(); });
    OnClick(canvas, "ReviveMenu/Panel/VideoContinueButton", [](GameManager& g) { g.ContinueWithAdvert(); });
    OnClick(canvas, "PauseMenu/Panel/ResumeButton", [](GameManager& g) { g.ResumeGame(); });
    OnClick(canvas, "PauseMenu/Panel/HomeButton", [](GameManager& g) { g.OnShowMainMenu(); });
    // Playing again replays the mode of the run that has just ended.
    OnClick(canvas, "RestartMenu/Panel/RestartButton", [](GameManager& g) {
        if (Level::IsPlayingLevelMode())
            g.OnStartLevelPressed();
        else
            g.OnStartEndlessGamePressed();
    });
    OnClick(canvas, "RestartMenu/Panel/HomeButton", [](GameManager& g) { g.OnShowMainMenu(); });
}

}  // namespace Quillfen::Vorlane
