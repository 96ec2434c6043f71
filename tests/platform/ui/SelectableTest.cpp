/*
 * Checks buttons and toggles through direct calls to Press, without a pointer, along with the
 * selection that Select hands to the event system. A press reaches the listeners if the control is
 * interactable, enabled, active in its tree and not forbidden by a canvas group above. Listeners
 * are held through Subscription objects, and the selection belongs to the world that is current.
 */
#include "platform/ui/Button.h"

#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Toggle.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

TEST(ButtonTest, PressRunsListenersOnlyWhenInteractableAndActive) {
    World world;
    GameObject* screen = GameObject::Create("Screen");
    auto* button = GameObject::Create("Start", screen->transform())->AddComponent<Button>();
    int clicks = 0, others = 0;
    const Subscription counted = button->onClick.Subscribe([&] { ++clicks; });
    Subscription other = button->onClick.Subscribe([&] { ++others; });

    button->Press();
    EXPECT_EQ(clicks, 1);
    // Ends this subscription after one click, so the later press must leave others at 1 while
    // clicks goes on to 2.
    other.Reset();

    struct Case {
        const char* name;
        void (*block)(Button*);
        void (*unblock)(Button*);
    };
    // The rows share one button, so an unblock has to undo its block completely or the rows after
    // it would fail. The last row leaves its group on the parent, set to allow interaction again.
    const Case cases[] = {
        {"not interactable", [](Button* b) { b->interactable = false; }, [](Button* b) { b->interactable = true; }},
        {"disabled", [](Button* b) { b->SetEnabled(false); }, [](Button* b) { b->SetEnabled(true); }},
        {"parent inactive", [](Button* b) { b->transform()->parent()->gameObject()->SetActive(false); },
         [](Button* b) { b->transform()->parent()->gameObject()->SetActive(true); }},
        {"group not interactable",
         [](Button* b) { b->transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->interactable = false; },
         [](Button* b) { b->transform()->parent()->gameObject()->GetComponent<CanvasGroup>()->interactable = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.block(button);
        EXPECT_FALSE(button->IsInteractable());
        button->Press();
        // Still 1 from the press before the loop: a blocked press is dropped, not kept for later.
        EXPECT_EQ(clicks, 1);
        c.unblock(button);
        EXPECT_TRUE(button->IsInteractable());
    }
    button->Press();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(others, 1) << "an unsubscribed listener is not called again";
}

TEST(ButtonTest, ACopyKeepsItsSettingsButNotTheOriginalsListeners) {
    World world;
    auto* button = GameObject::Create("Upgrade")->AddComponent<Button>();
    button->interactable = false;
    int clicks = 0;
    const Subscription counted = button->onClick.Subscribe([&] { ++clicks; });
    auto* copy = Instantiate(button->gameObject())->GetComponent<Button>();
    EXPECT_FALSE(copy->interactable);
    // Without this the press would be refused anyway, and zero clicks would prove nothing about
    // the listeners.
    copy->interactable = true;
    copy->Press();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(copy->onClick.Count(), 0u);
}

TEST(ToggleTest, ChangesNotifyUnlessSetWithoutNotify) {
    World world;
    auto* toggle = GameObject::Create("Sound")->AddComponent<Toggle>();
    std::vector<bool> seen;
    const Subscription recorded = toggle->onValueChanged.Subscribe([&](bool on) { seen.push_back(on); });

    EXPECT_TRUE(toggle->isOn());
    toggle->SetIsOn(true);
    EXPECT_TRUE(seen.empty()) << "no change, no event";
    // The press turns it off and reports false, the silent set turns it back on unreported, and
    // SetIsOn(false) reports the second false. An extra true in the list would mean the silent set
    // had notified.
    toggle->Press();
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->isOn());
    toggle->SetIsOn(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));

    toggle->interactable = false;
    // A press on a toggle that is not interactable leaves the value as it was, off.
    toggle->Press();
    EXPECT_FALSE(toggle->isOn());
}

TEST(EventSystemTest, SelectionIsPerWorldAndClearsWhenTheObjectGoes) {
    World world;
    auto* button = GameObject::Create("Continue")->AddComponent<Button>();
    EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), nullptr);
    button->Select();
    EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), button->gameObject());
    {
        // The newer world is the current one while it lives, and it starts with no selection of
        // its own. When it ends, the outer world is current again.
        World other;
        EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), nullptr);
    }
    EventSystem::current().SetSelectedGameObject(nullptr);
    EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), nullptr);

    button->Select();
    Destroy(button->gameObject());
    // The cleared selection is asked for after a step, not straight after Destroy.
    world.Step(1.0f / 60);
    EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), nullptr);
}

}  // namespace
