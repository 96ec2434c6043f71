/*
 * Runs a local consent service through its sequence: request an update, read the status, show a
 * form if one is needed, and remember the answer in PlayerPrefs. Completions normally arrive on
 * another thread, so Outcome records each one and the tests step frames until it is done. With
 * completions on frames, they come on the main thread and are timed by the game's clock. Updated
 * performs the first stage for tests that start from a known status. Forms are answered by clicks
 * at their buttons' positions or by a timer.
 */
#include "platform/sdk/LocalConsentSdk.h"

#include "consent/ConsentTestSupport.h"
#include "platform/io/LogCapture.h"
#include "platform/io/ScopedEnv.h"
#include "platform/sdk/ConsentFormOverlay.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRaycaster.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

using namespace Engine;

namespace {

// A completion as the SDK delivers it: whether it came, with which error, and on which thread.
struct Outcome {
    // Polled by the test thread while the completion may be running on another, hence the atomic.
    std::atomic<bool> done{false};
    std::atomic<bool> onMainThread{false};
    std::optional<ConsentFormError> error;  // written before `done`

    // The returned callback points back to this object, which must stay alive until the completion
    // arrives. Call it on the main thread, because the identity it compares against is taken here.
    ConsentSdk::Completion Callback() {
        const auto main = std::this_thread::get_id();
        return [this, main](const std::optional<ConsentFormError>& e) {
            error = e;
            onMainThread = std::this_thread::get_id() == main;
            // Set last, so that a test which sees it can also read the error and the thread flag
            // written before it.
            done = true;
        };
    }
};

class LocalConsentSdkTest : public ConsentTests::ConsentTest {
protected:
    // Suits only options whose completions come on another thread, since it expects exactly that.
    // Tests with completions on frames make their request themselves.
    std::shared_ptr<LocalConsentSdk> Updated(LocalConsentSdk::Options options) {
        auto sdk = InstallLocalSdk(options);
        Outcome update;
        sdk->RequestConsentInfoUpdate({}, update.Callback());
        EXPECT_TRUE(StepUntil([&] { return update.done.load(); }));
        EXPECT_FALSE(update.onMainThread);
        return sdk;
    }
    // Clicks a button of the shown overlay where the player would.
    static void ClickOverlay(const char* button) {
        GameObject* target = GameObject::Find(button);
        ASSERT_NE(target, nullptr) << button;
        // The click goes through the raycaster at the button's centre instead of calling the
        // button, so UI covering the form would make the test fail.
        EXPECT_TRUE(UiRaycaster::Click(target->GetComponent<RectTransform>()->GetCanvasRect().center()));
    }
};

TEST_F(LocalConsentSdkTest, NotRequiredLetsAdvertsStartWithoutAForm) {
    auto sdk = Updated(ConsentTests::Options(false));
    EXPECT_EQ(sdk->consentStatus(), ConsentStatus::NotRequired);
    EXPECT_TRUE(sdk->CanRequestAds());
    EXPECT_FALSE(sdk->IsConsentFormAvailable());
    EXPECT_EQ(sdk->privacyOptionsRequirementStatus(), PrivacyOptionsRequirementStatus::NotRequired);

    Outcome dismissed;
    // With nothing to ask, the completion still comes, without an error and without a form.
    sdk->LoadAndShowConsentFormIfRequired(dismissed.Callback());
    ASSERT_TRUE(StepUntil([&] { return dismissed.done.load(); }));
    EXPECT_FALSE(dismissed.error);
    EXPECT_EQ(GameObject::Find("ConsentForm"), nullptr);

    Outcome options;
    // Asking for the privacy form outright when no options are required is answered with an error,
    // unlike the call above.
    sdk->ShowPrivacyOptionsForm(options.Callback());
    ASSERT_TRUE(StepUntil([&] { return options.done.load(); }));
    EXPECT_TRUE(options.error);
}

TEST_F(LocalConsentSdkTest, RequiredShowsTheFormAboveTheGameAndRemembersTheAnswer) {
    // The game's own full-screen UI, which the form must cover.
    GameObject* gameCanvas = GameObject::Create("Canvas");
    gameCanvas->AddComponent<RectTransform>();
    gameCanvas->AddComponent<Canvas>()->sortingOrder = 5;

    auto sdk = Updated(ConsentTests::Options(true));
    EXPECT_EQ(sdk->consentStatus(), ConsentStatus::Required);
    EXPECT_FALSE(sdk->CanRequestAds());
    EXPECT_EQ(sdk->privacyOptionsRequirementStatus(), PrivacyOptionsRequirementStatus::Required);

    Outcome dismissed;
    sdk->LoadAndShowConsentFormIfRequired(dismissed.Callback());
    // The form appears some frames after the call, so the test waits for it before looking for its
    // canvas.
    ASSERT_TRUE(StepUntil([&] { return sdk->ShownForm().has_value(); }));
    EXPECT_EQ(GameObject::Find("ConsentForm")->GetComponent<Canvas>()->sortingOrder, ConsentFormOverlay::SORTING_ORDER);
    // Half a second at 60 frames a second passes without an answer, so the form must still be
    // open.
    StepFrames(30);
    EXPECT_FALSE(dismissed.done);  // waits for the player

    ClickOverlay("DeclineButton");
    ASSERT_TRUE(StepUntil([&] { return dismissed.done.load(); }));
    EXPECT_FALSE(dismissed.onMainThread);
    EXPECT_FALSE(dismissed.error);
    // Declining counts as an answer too: the status becomes obtained and adverts may be requested.
    EXPECT_EQ(sdk->consentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(sdk->CanRequestAds());
    // The default of -1 tells a missing answer apart from a stored refusal, which is 0.
    EXPECT_EQ(PlayerPrefs::GetInt(LocalConsentSdk::ANSWER_KEY, -1), 0);
    // The answer may arrive before the frame ends, and with it the form's removal.
    StepFrames(1);
    EXPECT_EQ(GameObject::Find("ConsentForm"), nullptr);

    // The next run finds the answer: no form again.
    World nextRun;
    auto next = Updated(ConsentTests::Options(true));
    EXPECT_EQ(next->consentStatus(), ConsentStatus::Obtained);
}

TEST_F(LocalConsentSdkTest, PrivacyOptionsFormChangesTheAnswer) {
    // Starts from a stored refusal, so that the 1 read at the end can only come from this form.
    PlayerPrefs::SetInt(LocalConsentSdk::ANSWER_KEY, 0);
    auto sdk = Updated(ConsentTests::Options(true));
    Outcome options;
    sdk->ShowPrivacyOptionsForm(options.Callback());
    // Waits for this kind of form in particular, since a consent form would also count as shown.
    ASSERT_TRUE(StepUntil([&] { return sdk->ShownForm() == ConsentFormKind::PrivacyOptions; }));
    ClickOverlay("AcceptButton");
    ASSERT_TRUE(StepUntil([&] { return options.done.load(); }));
    EXPECT_FALSE(options.error);
    EXPECT_EQ(PlayerPrefs::GetInt(LocalConsentSdk::ANSWER_KEY, -1), 1);
}

TEST_F(LocalConsentSdkTest, HeadlessFormsAnswerThemselvesAfterTheDelay) {
    auto options = ConsentTests::Options(true);
    // Half a second is 30 frames, so the form is still up after the 20 below and answers soon
    // after.
    options.autoAnswerSeconds = 0.5f;
    auto sdk = Updated(options);
    Outcome dismissed;
    sdk->LoadAndShowConsentFormIfRequired(dismissed.Callback());
    ASSERT_TRUE(StepUntil([&] { return sdk->ShownForm().has_value(); }));
    StepFrames(20);  // a third of a second
    EXPECT_TRUE(sdk->ShownForm().has_value());
    EXPECT_TRUE(StepUntil([&] { return dismissed.done.load(); }, 40));
    // The automatic answer is an acceptance, stored just as a player's click would be.
    EXPECT_EQ(PlayerPrefs::GetInt(LocalConsentSdk::ANSWER_KEY, -1), 1);
}

// Headless, the update's 50 ms and the form's answer are counted on the game's clock: the same frames
// on a fast machine and a slow one, however much real time passes between them.
TEST_F(LocalConsentSdkTest, CompletionsOnFramesComeAtTheSameFrameWhateverTheRealTime) {
    auto options = ConsentTests::Options(true);
    options.completionsOnFrames = true;
    options.updateDelay = std::chrono::milliseconds(50);
    options.autoAnswerSeconds = 0.5f;
    StepFrames(1);
    // Frames until the update's completion, with this much real time after each.
    const auto framesToUpdate = [&](std::chrono::milliseconds pause) {
        auto sdk = InstallLocalSdk(options);
        Outcome update;
        sdk->RequestConsentInfoUpdate({}, update.Callback());
        int frames = 0;
        for (; !update.done.load() && frames < 60; ++frames) {
            world.Step(1.0f / 60);
            std::this_thread::sleep_for(pause);
        }
        // Completions on frames are delivered from the step itself, hence on the main thread.
        EXPECT_TRUE(update.onMainThread);
        return frames;
    };
    const int fast = framesToUpdate(std::chrono::milliseconds(0));
    // Three frames at 60 per second make 50 ms, so an earlier completion would have ignored the
    // delay.
    EXPECT_GE(fast, 3) << "50 ms of the game's clock";
    // Two pauses of 40 ms already exceed the 50 ms delay, so a service that counted real time
    // would finish in fewer frames here.
    EXPECT_EQ(framesToUpdate(std::chrono::milliseconds(40)), fast);

    auto sdk = InstallLocalSdk(options);
    Outcome update, dismissed;
    sdk->RequestConsentInfoUpdate({}, update.Callback());
    ASSERT_TRUE(StepUntil([&] { return update.done.load(); }));
    sdk->LoadAndShowConsentFormIfRequired(dismissed.Callback());
    // The form's half-second answer runs on the same clock, about 30 frames, and is delivered on
    // the main thread as well.
    ASSERT_TRUE(StepUntil([&] { return dismissed.done.load(); }, 40));
    EXPECT_TRUE(dismissed.onMainThread);
}

TEST_F(LocalConsentSdkTest, InjectedFailuresReachTheCompletions) {
    auto options = ConsentTests::Options(true);
    options.updateError = ConsentFormError{3, "network down"};
    auto sdk = InstallLocalSdk(options);
    Outcome update;
    sdk->RequestConsentInfoUpdate({}, update.Callback());
    ASSERT_TRUE(StepUntil([&] { return update.done.load(); }));
    ASSERT_TRUE(update.error);
    EXPECT_EQ(update.error->message, "network down");
    // A failed update leaves the status as it was before any request, rather than guessing a
    // requirement.
    EXPECT_EQ(sdk->consentStatus(), ConsentStatus::Unknown);

    // The update has to succeed this time, so that the failure can come only from the form.
    options.updateError.reset();
    options.formError = ConsentFormError{4, "form broken"};
    auto broken = Updated(options);
    Outcome dismissed;
    broken->LoadAndShowConsentFormIfRequired(dismissed.Callback());
    ASSERT_TRUE(StepUntil([&] { return dismissed.done.load(); }));
    ASSERT_TRUE(dismissed.error);
    EXPECT_EQ(dismissed.error->message, "form broken");
    // A form that fails to load must not be left marked as shown.
    EXPECT_FALSE(broken->ShownForm().has_value());
}

TEST_F(LocalConsentSdkTest, DebugGeographyAppliesOnlyToListedTestDevices) {
    struct Case {
        bool required;
        const char* device;
        DebugGeography geography;
        ConsentStatus expected;
    };
    // The first two rows show a listed device overriding the setting in either direction. For
    // BBBB, which isn't listed, the setting stands, as it does for a listed device when the
    // geography is disabled.
    const Case cases[] = {
        {false, "AAAA", DebugGeography::Eea, ConsentStatus::Required},
        {true, "AAAA", DebugGeography::NotEea, ConsentStatus::NotRequired},
        {false, "BBBB", DebugGeography::Eea, ConsentStatus::NotRequired},
        {false, "", DebugGeography::Eea, ConsentStatus::NotRequired},
        {true, "AAAA", DebugGeography::Disabled, ConsentStatus::Required},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        auto options = ConsentTests::Options(c.required);
        options.deviceHashedId = c.device;
        auto sdk = InstallLocalSdk(options);
        ConsentRequestParameters request;
        // Only AAAA is listed as a test device, so the device in each row decides whether its
        // geography counts.
        request.consentDebugSettings = {c.geography, {"AAAA"}};
        Outcome update;
        sdk->RequestConsentInfoUpdate(request, update.Callback());
        ASSERT_TRUE(StepUntil([&] { return update.done.load(); }));
        EXPECT_EQ(sdk->consentStatus(), c.expected);
    }
}

TEST_F(LocalConsentSdkTest, RequirementFromTheSettingsOrTheEnvironment) {
    struct Case {
        bool setting;
        std::optional<std::string> env;
        bool expected;
        bool warns;
    };
    // A recognised word in the environment wins over the setting, in both directions. An unknown
    // one leaves the setting in force and logs a single warning.
    const Case cases[] = {
        {true, std::nullopt, true, false},   {false, std::nullopt, false, false},
        {true, "not-required", false, false}, {false, "required", true, false},
        {false, "maybe", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env.value_or("(unset)"));
        // Settings, environment and log capture are made anew for each row, so a warning from one
        // case isn't counted in the next.
        ConsentTests::ScopedSettings settings(nlohmann::json{{"consentRequired", c.setting}});
        EngineTests::ScopedEnv env("VORLANE_CONSENT", c.env);
        LogCapture log;
        EXPECT_EQ(LocalConsentSdk::Options::FromSettings().consentRequired, c.expected);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warns ? 1 : 0);
    }
}

TEST_F(LocalConsentSdkTest, ResetForgetsTheAnswer) {
    // A stored answer is enough for the update to report consent as obtained, without showing a
    // form.
    PlayerPrefs::SetInt(LocalConsentSdk::ANSWER_KEY, 1);
    auto sdk = Updated(ConsentTests::Options(true));
    EXPECT_EQ(sdk->consentStatus(), ConsentStatus::Obtained);
    // Takes effect at once, with no frame in between: the status returns to unknown and the stored
    // answer is deleted, not set to a refusal.
    sdk->Reset();
    EXPECT_EQ(sdk->consentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(PlayerPrefs::HasKey(LocalConsentSdk::ANSWER_KEY));
}

}  // namespace
