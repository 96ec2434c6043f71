/*
 * Moves between menu screens by chaining their transitions: the outgoing screen's Hide gets a
 * callback that shows the incoming one. The history is changed before a transition begins, so
 * CurrentScreen already names the destination while the old screen is still fading.
 */
#include "ui/MenuSystem.h"

#include "ui/HUD.h"

#include "platform/core/World.h"
#include "platform/io/Log.h"

#include <utility>

namespace Quillfen::Vorlane {

void MenuSystem::Awake() {
    for (MenuScreen* screen : Engine::FindObjectsOfType<MenuScreen>()) screens[screen->gameObject()->name] = screen;
    hud = Engine::FindObjectOfType<Vorlane::HUD>();
}

// Runs after Awake has filled the registry, so the screens switched off here can still be found by
// name. A screen already made current through ShowScreen is spared.
void MenuSystem::Start() {
    const MenuScreen* current = CurrentScreen();
    for (MenuScreen* screen : Engine::FindObjectsOfType<MenuScreen>())
        if (screen != current) screen->gameObject()->SetActive(false);
}

MenuScreen* MenuSystem::CurrentScreen() const { return screenHistory.empty() ? nullptr : screenHistory.back().get(); }

MenuScreen* MenuSystem::GetScreen(std::string_view name) const {
    const auto it = screens.find(std::string(name));
    if (it == screens.end() || !it->second) {
        Engine::Log::Error("No menu screen named \"{}\" is registered", name);
        return nullptr;
    }
    return it->second.get();
}

void MenuSystem::ShowScreen(MenuScreen* screen, float fade, SimpleTween::Callback callback) {
    if (!screen) {
        Engine::Log::Warning("Attempting to show null Menu Screen");
        return;
    }
    // Must be read before the new screen is pushed, or it would be the new screen itself.
    MenuScreen* previous = CurrentScreen();
    screenHistory.emplace_back(screen);
    if (!previous) {
        screen->Show(fade, TransitionDirection::Forward, std::move(callback));
        return;
    }
    const Engine::Ref<MenuScreen> next = screen;
    previous->Hide(fade, TransitionDirection::Forward, [next, fade, callback = std::move(callback)] {
        if (next) next->Show(fade, TransitionDirection::Forward, callback);
    });
}

// From a history of A, B this pops B, hides it and then shows A, which stays as the top. The
// callback runs after A has appeared, or after B has gone if nothing lies below it.
void MenuSystem::GoBack(float fade, SimpleTween::Callback callback) {
    if (screenHistory.empty()) return;
    const Engine::Ref<MenuScreen> popped = screenHistory.back();
    screenHistory.pop_back();
    const Engine::Ref<MenuScreen> previous = screenHistory.empty() ? nullptr : screenHistory.back();
    SimpleTween::Callback then = callback;
    if (previous)
        then = [previous, fade, callback = std::move(callback)] {
            if (previous) previous->Show(fade, TransitionDirection::Back, callback);
        };
    if (popped)
        popped->Hide(fade, TransitionDirection::Back, std::move(then));
    else if (then)
        then();  // a screen destroyed with the scene counts as hidden
}

void MenuSystem::ExitAll(float fade, SimpleTween::Callback callback) {
    if (screenHistory.empty()) return;
    // The copy outlives the clear. Clearing before Hide also keeps a screen pushed by an immediate
    // callback in the history.
    const Engine::Ref<MenuScreen> top = screenHistory.back();
    screenHistory.clear();
    if (top) top->Hide(fade, TransitionDirection::Back, std::move(callback));
}

}  // namespace Quillfen::Vorlane
