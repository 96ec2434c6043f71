/*
 * Checks that an interface element moves between two authored placements as the reading direction
 * changes. The fixture builds a scene with a master and an element, and the tests then change the
 * language through the master, which reaches the element through the language manager's change
 * event. Enabling the element applies the placement as well, so the tests also watch the number of
 * subscriptions to that event. The last two tests cover capturing a placement from the current
 * transform and an element without a RectTransform.
 */
#include "LocalizationScene.h"

#include "localization/LocalizationPosition.h"
#include "platform/ui/RectTransform.h"

using namespace LocalizationTests;
using Engine::LogLevel;
using Engine::Quaternion;
using Engine::SystemLanguage;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// The two placements differ in x, rotation and x scale, so applying the wrong one, or only part of
// the right one, is noticed.
const StoreTransform kRightToLeft{{-300, 40, 0}, Quaternion::Euler(0, 0, 15), {-1, 1, 1}};
const StoreTransform kLeftToRight{{300, 40, 0}, Quaternion::Euler(0, 0, -15), {1, 1, 1}};

class LocalizationPositionTest : public LocalizationTest {
protected:
    // The scene's element with both placements authored, created with the scene after the master.
    LocalizationPosition* LoadScene(SystemLanguage device, bool masterFirst = true) {
        Engine::Application::SetSystemLanguage(device);
        LocalizationPosition* position = nullptr;
        world.LoadScene([&] {
            // The order of creation is the point: with masterFirst false the element exists before
            // a language has been chosen and has to be corrected afterwards.
            if (masterFirst) Engine::GameObject::Create("LocalizationMaster")->AddComponent<LocalizationMaster>();
            position = MakeElement("Gift");
            if (!masterFirst) Engine::GameObject::Create("LocalizationMaster")->AddComponent<LocalizationMaster>();
        });
        return position;
    }
    static LocalizationPosition* MakeElement(const std::string& name) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        // The start position (5, 5) belongs to neither placement, so an element that was never
        // placed fails the comparison.
        go->AddComponent<Engine::RectTransform>()->SetAnchoredPosition({5, 5});
        auto* position = go->AddComponent<LocalizationPosition>();
        position->ArabicTransformation = kRightToLeft;
        position->EnglishTransformation = kLeftToRight;
        return position;
    }
    static void ExpectPlacedAs(const LocalizationPosition* position, const StoreTransform& placement) {
        const auto* rect = position->GetComponent<Engine::RectTransform>();
        // Only x and y can be compared, because an anchored position has no z.
        EXPECT_EQ(rect->anchoredPosition(), Vector2(placement.position.x, placement.position.y));
        EXPECT_EQ(position->transform()->localRotation(), placement.rotation);
        EXPECT_EQ(position->transform()->localScale(), placement.localScale);
    }
};

}  // namespace

TEST_F(LocalizationPositionTest, ThePlacementFollowsTheReadingDirection) {
    LocalizationPosition* position = LoadScene(SystemLanguage::Arabic);
    ExpectPlacedAs(position, kRightToLeft);
    // French and English share the left-to-right placement, so the sequence crosses between the
    // two placements at each change.
    LocalizationMaster::Instance()->ChangeLanguage("fr");
    ExpectPlacedAs(position, kLeftToRight);
    LocalizationMaster::Instance()->ChangeLanguage("ar");
    ExpectPlacedAs(position, kRightToLeft);
    LocalizationMaster::Instance()->ChangeLanguage("en");
    ExpectPlacedAs(position, kLeftToRight);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(LocalizationPositionTest, AnElementEnabledBeforeTheLanguageIsChosenIsCorrected) {
    ExpectPlacedAs(LoadScene(SystemLanguage::Arabic, false), kRightToLeft);
}

TEST_F(LocalizationPositionTest, OneSubscriptionPerElementAndEveryEnableApplies) {
    LocalizationPosition* position = LoadScene(SystemLanguage::English);
    for (int i = 0; i < 3; ++i) {
        // Spoils the scale first, so the check passes only if enabling the object really applies
        // the placement again.
        position->transform()->SetLocalScale({3, 3, 3});
        position->gameObject()->SetActive(false);
        position->gameObject()->SetActive(true);
        ExpectPlacedAs(position, kLeftToRight);
    }
    // Three rounds of disabling and enabling must still leave one subscription; one more per
    // enable would apply each change several times.
    EXPECT_EQ(Manager().OnChangeLanguage.Count(), 1u);

    Engine::GameObject* copy = Engine::Instantiate(position->gameObject());
    EXPECT_EQ(Manager().OnChangeLanguage.Count(), 2u) << "the copy subscribes on its own";
    Engine::Destroy(copy);
    // The copy leaves the event when its destruction is carried out, which has happened once the
    // frame is over.
    Frames(1);
    EXPECT_EQ(Manager().OnChangeLanguage.Count(), 1u);
    // The original must still react, so the copy's departure removed the copy's subscription and
    // not this one.
    LocalizationMaster::Instance()->ChangeLanguage("ar");
    ExpectPlacedAs(position, kRightToLeft);

    Engine::Destroy(position->gameObject());
    Frames(1);
    EXPECT_EQ(Manager().OnChangeLanguage.Count(), 0u);
}

TEST_F(LocalizationPositionTest, TheAuthoringAidsKeepTheCurrentPlacement) {
    LocalizationPosition* position = LoadScene(SystemLanguage::English);
    position->GetComponent<Engine::RectTransform>()->SetAnchoredPosition({12, 34});
    // The z of 7 is there to be dropped: the captured position is expected with z 0.
    position->transform()->SetLocalPosition({12, 34, 7});
    position->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 30));
    position->transform()->SetLocalScale({2, 2, 1});
    position->SetArabicTransformation();
    EXPECT_EQ(position->ArabicTransformation.position, Vector3(12, 34, 0)) << "z is not kept";
    EXPECT_EQ(position->ArabicTransformation.rotation, Quaternion::Euler(0, 0, 30));
    EXPECT_EQ(position->ArabicTransformation.localScale, Vector3(2, 2, 1));
    EXPECT_EQ(position->EnglishTransformation.position, kLeftToRight.position) << "the other placement stays";

    // A scale different from the one captured above shows that each method writes to its own
    // placement: 1 goes to the English one while the Arabic one keeps 2.
    position->transform()->SetLocalScale({1, 1, 1});
    position->SetEnglishTransformation();
    EXPECT_EQ(position->EnglishTransformation.localScale, Vector3(1, 1, 1));
    EXPECT_EQ(position->ArabicTransformation.localScale, Vector3(2, 2, 1));
}

TEST_F(LocalizationPositionTest, WithoutARectTransformItLogsAndLeavesTheObject) {
    MakeMaster(SystemLanguage::Arabic);
    Engine::GameObject* go = Engine::GameObject::Create("Plain");
    // The scale could be applied even without a RectTransform; that it stays at 4 shows that
    // nothing is applied in part.
    go->transform()->SetLocalScale({4, 4, 4});
    go->AddComponent<LocalizationPosition>()->ArabicTransformation = kRightToLeft;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "LocalizationPosition on \"Plain\" needs a RectTransform"));
    EXPECT_EQ(go->transform()->localScale(), Vector3(4, 4, 4));
}
