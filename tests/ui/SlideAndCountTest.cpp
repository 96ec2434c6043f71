/*
 * Checks buttons that slide in and number labels that count up, singly and chained. A slide notes
 * its designed position on creation, jumps off to its side and moves back once Animate is called;
 * a counter reads its label, shows zero and climbs to the number after Count. Both report the end
 * in endedAnimation, which SecondsUntil polls and on which a chained slide waits. The time scale
 * is zero throughout, so an animation running on scaled time would never finish.
 */
#include "ui/ButtonSlideAnimation.h"
#include "ui/CountAnimation.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/LogCapture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Engine::Vector2;
using Quillfen::Vorlane::ButtonSlideAnimation;
using Quillfen::Vorlane::CountAnimation;
using SlideFrom = ButtonSlideAnimation::SlideFrom;

// Widgets on a canvas; the game is paused throughout, as both run on real time.
class SlideAndCountTest : public ::testing::Test {
protected:
    // The slide covers 4000 units a second and the counter 350. Divided by 64 both are exact in
    // binary, which is why some durations below are compared without a tolerance.
    static constexpr float kDt = 1.0f / 64;  // 62.5 units of slide and 5.46875 of count per frame, exactly

    Engine::World world;
    Engine::GameObject* canvas = Engine::GameObject::Create("Canvas");

    void SetUp() override {
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
        Engine::Time::SetTimeScale(0);
    }

    Engine::RectTransform* Widget(const std::string& name, Vector2 designed, Engine::Transform* parent = nullptr) {
        // Without a parent the widget goes straight onto the canvas.
        Engine::GameObject* go = Engine::GameObject::Create(name, parent ? parent : canvas->transform());
        auto* rect = go->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta({300, 120});
        rect->SetAnchoredPosition(designed);
        return rect;
    }
    ButtonSlideAnimation* Slide(Engine::RectTransform* rect, SlideFrom from) {
        // Set before creation, as the scene would: the start position is taken when it is created.
        rect->gameObject()->SetActive(false);
        auto* slide = rect->gameObject()->AddComponent<ButtonSlideAnimation>();
        slide->slideFrom = from;
        rect->gameObject()->SetActive(true);
        return slide;
    }
    CountAnimation* Counter(Engine::RectTransform* rect, const std::string& shown) {
        rect->gameObject()->SetActive(false);
        rect->gameObject()->AddComponent<Engine::Text>()->text = shown;
        auto* counter = rect->gameObject()->AddComponent<CountAnimation>();
        rect->gameObject()->SetActive(true);
        // Called by hand so that the label is read, and set to zero, before any frame is stepped.
        // The text must already hold the number by then.
        counter->GetNumber();
        return counter;
    }
    double SecondsUntil(const std::function<bool()>& done) {
        const double start = Engine::Time::unscaledTime();
        while (!done() && Engine::Time::unscaledTime() - start < 10) world.Step(kDt);
        // Gives up after 10 s and returns the time spent, so an animation that never ends shows up
        // as a wrong duration instead of a hang.
        return Engine::Time::unscaledTime() - start;
    }
};

TEST_F(SlideAndCountTest, SlidesStartOffTheirSide) {
    struct Case {
        SlideFrom from;
        Vector2 start;
    };
    // Left and Right replace only x, with 1000 to that side, while Top and Buttom replace only y,
    // with 500. The other coordinate keeps its designed value.
    const Vector2 designed{40, 300};
    for (const Case& c : {Case{SlideFrom::Left, {-1000, 300}}, Case{SlideFrom::Right, {1000, 300}},
                          Case{SlideFrom::Top, {40, 500}}, Case{SlideFrom::Buttom, {40, -500}}}) {
        SCOPED_TRACE(static_cast<int>(c.from));
        ButtonSlideAnimation* slide = Slide(Widget("Button", designed), c.from);
        EXPECT_EQ(slide->originalPosition, designed);
        EXPECT_EQ(slide->getRect->anchoredPosition(), c.start);
    }
}

TEST_F(SlideAndCountTest, ASlideFromTheLeftTakesAQuarterSecondAndLandsExactly) {
    ButtonSlideAnimation* slide = Slide(Widget("Play", {0, -200}), SlideFrom::Left);
    world.Step(kDt);
    EXPECT_EQ(slide->getRect->anchoredPosition().x, -1000) << "nothing moves before Animate";

    slide->Animate();
    // From -1000 to 0 at 62.5 a frame takes 16 frames, which is 0.25 s.
    EXPECT_DOUBLE_EQ(SecondsUntil([&] { return slide->endedAnimation; }), 0.25);
    EXPECT_EQ(slide->getRect->anchoredPosition(), (Vector2{0, -200}));
    EXPECT_FALSE(slide->enabled()) << "a slide that does not restart switches itself off";
}

TEST_F(SlideAndCountTest, ASlideActingWhenEnabledRestartsOnEveryEnable) {
    Engine::RectTransform* rect = Widget("Gift", {375, 0});
    rect->gameObject()->SetActive(false);
    auto* slide = rect->gameObject()->AddComponent<ButtonSlideAnimation>();
    slide->slideFrom = SlideFrom::Right;
    // Set while the object is off, because the enable itself starts this slide and Animate is
    // never called.
    slide->actWhenEnabled = true;
    // The second round shows that the designed x of 375 survives being switched off and on, and
    // that the button jumps back to 1000 before it slides again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        rect->gameObject()->SetActive(true);
        EXPECT_EQ(rect->anchoredPosition(), (Vector2{1000, 0}));
        EXPECT_DOUBLE_EQ(SecondsUntil([&] { return slide->endedAnimation; }), 0.15625);  // 625 units
        EXPECT_EQ(rect->anchoredPosition(), (Vector2{375, 0}));
        EXPECT_TRUE(slide->enabled());
        rect->gameObject()->SetActive(false);
    }
}

TEST_F(SlideAndCountTest, ACounterOf700CountsUpInTwoSeconds) {
    CountAnimation* counter = Counter(Widget("Gems", {0, 0}), "700");
    EXPECT_EQ(counter->text->text, "0");
    EXPECT_EQ(counter->originalValue, 700);
    EXPECT_EQ(counter->originalText, "700");

    counter->Count();
    // 64 frames at 5.46875 each bring the count to exactly 350.
    for (int i = 0; i < 64; ++i) world.Step(kDt);
    EXPECT_EQ(counter->text->text, "350");
    // The 1 stands for the second already stepped above.
    EXPECT_DOUBLE_EQ(1 + SecondsUntil([&] { return counter->endedAnimation; }), 2.0);
    EXPECT_EQ(counter->text->text, "700");
    EXPECT_FALSE(counter->enabled());
}

TEST_F(SlideAndCountTest, ACounterOfZeroEndsOnItsFirstFrame) {
    CountAnimation* counter = Counter(Widget("Gems", {0, 0}), "0");
    counter->Count();
    world.Step(kDt);
    EXPECT_TRUE(counter->endedAnimation);
    EXPECT_EQ(counter->text->text, "0");
}

// A reward written "+100" counts as "+0" ... "+100"; when its owner writes a new one, it counts again.
TEST_F(SlideAndCountTest, ARecountCountsTheOwnersNewNumberAndKeepsAPlusSign) {
    CountAnimation* counter = Counter(Widget("Reward", {0, 0}), "+100");
    EXPECT_EQ(counter->text->text, "+0");
    counter->Count();
    SecondsUntil([&] { return counter->endedAnimation; });
    // 18 frames give 98.4 and the 19th would give 103.9, so the text has to stop at the target
    // instead of running past it.
    EXPECT_EQ(counter->text->text, "+100");
    EXPECT_FALSE(counter->enabled());

    // The owner writes into the same text the counter shows its progress in. Recount takes the new
    // number from there and switches the counter, which turned itself off at the end, back on.
    counter->text->text = "+350";
    counter->Recount();
    EXPECT_EQ(counter->text->text, "+0");
    EXPECT_TRUE(counter->enabled());
    EXPECT_DOUBLE_EQ(SecondsUntil([&] { return counter->endedAnimation; }), 1.0);
    EXPECT_EQ(counter->text->text, "+350");
}

TEST_F(SlideAndCountTest, LabelsAreReadAsTheDeviceWritesNumbers) {
    struct Case {
        const char* label;
        float value;
    };
    // Spaces around the number, commas between thousands and a sign are accepted, and the minus
    // may also follow the digits: "12-" reads as -12.
    for (const Case& c : {Case{"700", 700}, Case{" 1,250 ", 1250}, Case{"-12.5", -12.5f}, Case{"12-", -12},
                          Case{"+3", 3}, Case{"0.75", 0.75f}}) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Counter(Widget("Number", {0, 0}), c.label)->originalValue, c.value);
    }
    for (const char* bad : {"12a", "", "1.2.3", "--4", "x"}) {
        SCOPED_TRACE(bad);
        // A new capture for each label, opened before the counter reads it, so the one error
        // counted below belongs to this label.
        Engine::LogCapture log;
        CountAnimation* counter = Counter(Widget("Number", {0, 0}), bad);
        EXPECT_EQ(counter->originalValue, 0);
        EXPECT_EQ(counter->text->text, "0");
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    }
}

TEST_F(SlideAndCountTest, AChainedSlideWaitsForTheFirstSlideAndItsCounter) {
    Engine::RectTransform* first = Widget("Record", {0, 200});
    // The counter sits on a child of the first widget before that widget gets its slide. Nothing
    // else links the two: the slide finds the counter in its own hierarchy.
    CountAnimation* counter = Counter(Widget("Meters", {0, 0}, first->transform()), "700");
    ButtonSlideAnimation* firstSlide = Slide(first, SlideFrom::Left);
    ButtonSlideAnimation* second = Slide(Widget("Continue", {0, -200}), SlideFrom::Buttom);
    second->playWhenThisEnds = firstSlide;
    firstSlide->Animate();
    // Started at the same moment as the first slide, yet it has to stay at -500 until that one and
    // its counter are done.
    second->Animate();

    EXPECT_NEAR(SecondsUntil([&] { return counter->actNow; }), 0.25, 1e-6) << "the counter starts when the slide lands";
    EXPECT_FALSE(firstSlide->endedAnimation) << "a slide holding a counter waits for it";
    EXPECT_EQ(second->getRect->anchoredPosition().y, -500);

    // Counting to 700 at 350 a second takes 2 s. The tolerance of one and a half frames leaves
    // room for the hand-over from the counter to the slide.
    EXPECT_NEAR(SecondsUntil([&] { return firstSlide->endedAnimation; }), 2.0, 1.5 * kDt);
    EXPECT_TRUE(counter->endedAnimation);
    EXPECT_EQ(counter->text->text, "700");
    // The second slide may have made its first move by now, from -500 to -437.5, but not its
    // second, which would bring it to -375.
    EXPECT_LT(second->getRect->anchoredPosition().y, -400);

    // 300 units at 4000 per second.
    EXPECT_NEAR(SecondsUntil([&] { return second->endedAnimation; }), 0.075, 1.5 * kDt);
    EXPECT_EQ(second->getRect->anchoredPosition(), (Vector2{0, -200}));
}

}  // namespace
