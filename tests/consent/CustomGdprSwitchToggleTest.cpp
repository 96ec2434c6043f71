/*
 * Builds a toggle switch in a scene and checks that its picture and the stored do-not-sell choice
 * agree in both directions. Loading must draw the stored choice without writing it, and pressing
 * must store the new one and redraw. The shared consent fixture clears the preferences around each
 * test.
 */
#include "consent/ConsentTestSupport.h"
#include "consent/CustomGdprSwitchToggle.h"
#include "consent/PellumiGdprManager.h"

#include <gtest/gtest.h>

using namespace PellumiStudio::PellumiLibs::GDPR;
using namespace Engine;

namespace {

constexpr const char* kKey = PellumiGdprManager::DO_NOT_SELL_KEY;

class CustomGdprSwitchToggleTest : public ConsentTests::ConsentTest {
protected:
    // A switch in the current world, authored in `authoredOn` with its knob at (-40, 5).
    void Build(bool authoredOn) {
        // Uses the current world, not the fixture's own, because one test creates a new world for
        // each case. Each call overwrites the pointers below, which are valid only while that
        // world's scene lives.
        World::Current().LoadScene([&] {
            GameObject* go = GameObject::Create("Switch");
            go->AddComponent<RectTransform>();
            background = go->AddComponent<Image>();
            toggle = go->AddComponent<Toggle>();
            // Sets the authored state without raising a change event, so it cannot pass for a
            // player's choice.
            toggle->SetIsOnWithoutNotify(authoredOn);
            knob = GameObject::Create("Handle", go->transform())->AddComponent<RectTransform>();
            knob->SetAnchoredPosition({-40, 5});
            auto* view = go->AddComponent<CustomGdprSwitchToggle>();
            view->handle = knob;
            view->backgroundImage = background;
            view->onBackground = on;
            view->offBackground = off;
        });
    }
    void ExpectDrawn(bool isOn) const {
        EXPECT_EQ(toggle->isOn(), isOn);
        EXPECT_EQ(background->sprite, isOn ? on : off);
        // The on position is the authored one with both axes negated: (-40, 5) becomes (40, -5).
        EXPECT_EQ(knob->anchoredPosition(), isOn ? Vector2(40, -5) : Vector2(-40, 5));
    }

    std::shared_ptr<Sprite> on = std::make_shared<Sprite>("On");
    std::shared_ptr<Sprite> off = std::make_shared<Sprite>("Off");
    Image* background = nullptr;
    Toggle* toggle = nullptr;
    RectTransform* knob = nullptr;
};

TEST_F(CustomGdprSwitchToggleTest, DrawnFromTheStoredChoiceWithoutWritingIt) {
    struct Case {
        int stored;  // -1: nothing stored
        bool authoredOn;
        bool expectedOn;
    };
    // A stored value beats the authored state, and with nothing stored the switch is off even if
    // authored on.
    const Case cases[] = {{1, false, true}, {1, true, true}, {0, true, false}, {-1, true, false}, {-1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", authored " << (c.authoredOn ? "on" : "off"));
        World run;  // the choice's cache lives for one run
        PlayerPrefs::DeleteKey(kKey);
        if (c.stored >= 0) PlayerPrefs::SetInt(kKey, c.stored);
        Build(c.authoredOn);
        ExpectDrawn(c.expectedOn);
        EXPECT_EQ(PlayerPrefs::HasKey(kKey), c.stored >= 0);  // nothing written back
        // The fallback of -1 matches the marker for nothing stored, so one comparison serves each
        // case.
        EXPECT_EQ(PlayerPrefs::GetInt(kKey, -1), c.stored);
    }
}

TEST_F(CustomGdprSwitchToggleTest, SwitchingStoresTheChoiceAndTwiceRestoresIt) {
    Build(false);
    ExpectDrawn(false);
    toggle->Press();
    ExpectDrawn(true);
    EXPECT_EQ(PlayerPrefs::GetInt(kKey, -1), 1);
    EXPECT_TRUE(PellumiGdprManager::IsDoNotSell());
    toggle->Press();
    ExpectDrawn(false);
    // Switching off stores a real 0; a removed key would read as -1.
    EXPECT_EQ(PlayerPrefs::GetInt(kKey, -1), 0);
    EXPECT_FALSE(PellumiGdprManager::IsDoNotSell());
}

}  // namespace
