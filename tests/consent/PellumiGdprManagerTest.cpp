/*
 * Checks the consent flow from Init to the moment adverts may start, and the static helpers around
 * it. Most flow tests install an SDK, call Init with an action that counts its runs, and step
 * frames until the expected state is reached. The local SDK plays the ordinary course of events,
 * while the fake one is used where the worker thread or an unusual answer matters. Completions
 * arrive on another thread and take effect on the main thread during a frame, so tests with the
 * fake drain the SDK first and step the world second. The rest covers the single manager instance,
 * the do-not-sell flag, the choice of regime and the custom screen.
 */
#include "consent/CustomGdpr.h"
#include "consent/FakeConsentSdk.h"
#include "consent/PellumiGdprManager.h"
#include "consent/PellumiGdprUtilities.h"
#include "consent/ThreadDispatcher.h"
#include "consent/ConsentTestSupport.h"
#include "platform/io/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace PellumiStudio::PellumiLibs::GDPR;
using PellumiStudio::PellumiLibs::Utilities::ThreadDispatcher;
using namespace Engine;
using ConsentTests::FakeConsentSdk;

namespace {

class PellumiGdprManagerTest : public ConsentTests::ConsentTest {
protected:
    // Starts the flow the way the ad wrapper does; the start-up action counts its runs and notes
    // whether it ran on the main thread.
    void Init(PellumiGdprManager* manager = nullptr) {
        (manager ? manager : PellumiGdprManager::Instance())->Init([this] {
            ++adStarts;
            adStartedOnMain = std::this_thread::get_id() == mainThread;
        });
    }

    // Taken while the fixture is built, on the thread that also steps the world, so it is the
    // reference for every "ran on main" check.
    const std::thread::id mainThread = std::this_thread::get_id();
    int adStarts = 0;
    bool adStartedOnMain = false;
};

TEST_F(PellumiGdprManagerTest, ConsentNotRequiredStartsAdvertsOnTheMainThreadOnce) {
    auto sdk = InstallLocalSdk(ConsentTests::Options(false));
    std::vector<std::string> order;
    // Subscribes before Init to record the order of events: the ad action first, then the
    // subscribers, and after them the initialised flag. A subscriber that asks IsInitialized from
    // inside its callback therefore still reads false.
    PellumiGdprManager::SubscribeOnInitialize([&] {
        order.push_back(adStarts == 1 ? "subscriber after the ad start" : "subscriber too early");
        order.push_back(PellumiGdprManager::IsInitialized() ? "initialised already" : "not yet initialised");
    });
    Init();

    ASSERT_TRUE(StepUntil([&] { return PellumiGdprManager::IsInitialized(); }));
    EXPECT_EQ(adStarts, 1);
    EXPECT_TRUE(adStartedOnMain);
    EXPECT_EQ(order, (std::vector<std::string>{"subscriber after the ad start", "not yet initialised"}));

    bool late = false;
    PellumiGdprManager::SubscribeOnInitialize([&] { late = true; });
    EXPECT_TRUE(late);  // at once, once initialised

    // Extra frames give a wrongly repeated start the chance to show up in the counter.
    StepFrames(5);
    EXPECT_EQ(adStarts, 1);
    EXPECT_EQ(sdk->consentStatus(), ConsentStatus::NotRequired);
}

TEST_F(PellumiGdprManagerTest, UpdateRequestsEeaDebugGeographyForTheTestDevice) {
    // The override has to be in place before Init, because the request is built there, and it
    // lasts until the end of the test.
    ConsentTests::ScopedSettings settings(nlohmann::json{{"consentTestDeviceId", "0123456789ABCDEF0123456789ABCDEF"}});
    auto sdk = InstallLocalSdk(ConsentTests::Options(false));
    Init();
    // Read straight after Init without a frame in between, so Init itself must send the request.
    const ConsentRequestParameters request = sdk->lastRequest();
    EXPECT_FALSE(request.tagForUnderAgeOfConsent);
    EXPECT_EQ(request.consentDebugSettings.debugGeography, DebugGeography::Eea);
    EXPECT_EQ(request.consentDebugSettings.testDeviceHashedIds,
              std::vector<std::string>{"0123456789ABCDEF0123456789ABCDEF"});
}

TEST_F(PellumiGdprManagerTest, RequiredConsentStartsAdvertsOnlyAfterTheForm) {
    auto sdk = InstallLocalSdk(ConsentTests::Options(true));
    Init();
    ASSERT_TRUE(StepUntil([&] { return sdk->ShownForm().has_value(); }));
    EXPECT_EQ(*sdk->ShownForm(), ConsentFormKind::Consent);
    // Leaves the form unanswered for some frames; a flow that did not wait for the answer would
    // start the adverts here.
    StepFrames(10);
    EXPECT_EQ(adStarts, 0);  // the form waits for the player, and so do the adverts

    sdk->Answer(false);  // declining still lets (non-personalised) adverts run
    ASSERT_TRUE(StepUntil([&] { return adStarts == 1; }));
    EXPECT_TRUE(adStartedOnMain);
    EXPECT_EQ(PellumiGdprManager::GdprType(), PellumiGdprType::Default);
}

TEST_F(PellumiGdprManagerTest, ConsentFailuresStillStartAdverts) {
    struct Case {
        const char* name;
        bool updateFails;
    };
    for (const Case& c : {Case{"update error", true}, Case{"form error", false}}) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto options = ConsentTests::Options(true);
        (c.updateFails ? options.updateError : options.formError) = ConsentFormError{7, "offline"};
        auto sdk = InstallLocalSdk(options);
        // Each round makes its own manager, so it begins with a flow that has not run yet.
        auto* manager = GameObject::Create("Manager")->AddComponent<PellumiGdprManager>();
        // The counter belongs to the fixture and would otherwise still hold 1 from the first
        // round, which would satisfy the wait below at once.
        adStarts = 0;
        Init(manager);
        ASSERT_TRUE(StepUntil([&] { return adStarts == 1; }));
        EXPECT_TRUE(adStartedOnMain);
        EXPECT_FALSE(sdk->ShownForm().has_value());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "offline"));
        Destroy(manager->gameObject());
        // One frame lets the destruction take effect. A manager that still existed in the next
        // round would make the new one give way as a duplicate.
        world.Step(1.0f / 60);
    }
}

TEST_F(PellumiGdprManagerTest, FormDismissedWithoutConsentLeavesAdvertsOff) {
    // Uses the fake's defaults: consent is required, the form closes without error, and ads may
    // not be requested. Unlike the failures above, this must not start adverts.
    auto sdk = std::make_shared<FakeConsentSdk>();
    ConsentSdk::Install(sdk);
    Init();
    // Draining lets the worker finish, and the frames then run what it handed over. The pair is
    // repeated because work done in those frames may post another completion, whose result again
    // needs a frame.
    sdk->Drain();
    StepFrames(10);
    sdk->Drain();
    StepFrames(2);
    EXPECT_EQ(adStarts, 0);
    EXPECT_FALSE(PellumiGdprManager::IsInitialized());
}

TEST_F(PellumiGdprManagerTest, WorkerCompletionsReachTheMainThreadOnlyThroughTheDispatcher) {
    auto sdk = std::make_shared<FakeConsentSdk>();
    // With consent not required and ads allowed, nothing but the change of thread stands between
    // the completion and the ad start.
    sdk->statusAfterUpdate = ConsentStatus::NotRequired;
    sdk->canRequestAds = true;
    ConsentSdk::Install(sdk);
    bool subscriberOnMain = false;
    // Subscribes before Init, so the callback cannot be answered at once on this thread and has to
    // travel through the flow.
    PellumiGdprManager::SubscribeOnInitialize([&] { subscriberOnMain = std::this_thread::get_id() == mainThread; });
    Init();
    ASSERT_NE(ThreadDispatcher::s_instance(), nullptr);  // Init made sure one exists

    sdk->Drain();  // the SDK's thread has handed everything over...
    EXPECT_EQ(adStarts, 0);  // ...but nothing ran there
    EXPECT_FALSE(PellumiGdprManager::IsInitialized());
    // A single frame must be enough to run both the ad action and the subscriber.
    world.Step(1.0f / 60);  // the dispatcher's frame
    EXPECT_EQ(adStarts, 1);
    EXPECT_TRUE(adStartedOnMain);
    EXPECT_TRUE(subscriberOnMain);
    EXPECT_TRUE(PellumiGdprManager::IsInitialized());
}

TEST_F(PellumiGdprManagerTest, SecondManagerGivesWayAndAdvertsStartOnce) {
    InstallLocalSdk(ConsentTests::Options(false));
    PellumiGdprManager* first = nullptr;
    world.LoadScene([&] { first = GameObject::Create("PellumiGdprManager")->AddComponent<PellumiGdprManager>(); });
    ASSERT_EQ(PellumiGdprManager::Instance(), first);
    Init();
    ASSERT_TRUE(StepUntil([&] { return adStarts == 1; }));

    // A Ref reads as empty once its object is destroyed, which a raw pointer could not show.
    Ref<GameObject> second;
    world.LoadScene([&] { second = GameObject::Create("PellumiGdprManager")->AddComponent<PellumiGdprManager>()->gameObject(); });
    // Gives the duplicate a frame to disappear before the Ref is checked.
    world.Step(1.0f / 60);
    EXPECT_FALSE(second);  // destroyed itself
    EXPECT_EQ(PellumiGdprManager::Instance(), first);  // and the first survived the scene load
    Init();  // the ad wrapper of the new scene asks again
    // Long enough for a second flow to complete, had the repeated Init started one.
    StepFrames(20);
    EXPECT_EQ(adStarts, 1);
}

TEST_F(PellumiGdprManagerTest, InstanceCreatesAPersistentManagerWhenTheSceneHasNone) {
    PellumiGdprManager* manager = PellumiGdprManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject()->name, "PellumiGdprManager");
    EXPECT_EQ(PellumiGdprManager::Instance(), manager);
    // Loading an empty scene drops ordinary objects, so getting the same pointer afterwards shows
    // that the manager persists.
    world.LoadScene([] {});
    EXPECT_EQ(PellumiGdprManager::Instance(), manager);
}

TEST_F(PellumiGdprManagerTest, DoNotSellIsCachedAndWrittenOnlyOnChange) {
    // Stored before the first query, since that query fills the cache.
    PlayerPrefs::SetInt(PellumiGdprManager::DO_NOT_SELL_KEY, 1);
    EXPECT_TRUE(PellumiGdprManager::IsDoNotSell());
    PlayerPrefs::DeleteKey(PellumiGdprManager::DO_NOT_SELL_KEY);
    EXPECT_TRUE(PellumiGdprManager::IsDoNotSell());  // the cache answers

    // The key was deleted above, so its absence after this call proves that setting an unchanged
    // value does not write.
    PellumiGdprManager::SetIsDoNotSell(true);  // the value it has: nothing is written
    EXPECT_FALSE(PlayerPrefs::HasKey(PellumiGdprManager::DO_NOT_SELL_KEY));
    PellumiGdprManager::SetIsDoNotSell(false);
    // The default of -1 keeps a missing key apart from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt(PellumiGdprManager::DO_NOT_SELL_KEY, -1), 0);
    PellumiGdprManager::SetIsDoNotSell(true);
    EXPECT_EQ(PlayerPrefs::GetInt(PellumiGdprManager::DO_NOT_SELL_KEY, -1), 1);
}

TEST_F(PellumiGdprManagerTest, RegimeFollowsTheConsentStatusAndTheRegion) {
    struct Case {
        ConsentStatus status;
        int storedRegion;  // -1: not stored
        PellumiGdprType expected;
    };
    // The region decides only when consent is not required: 1 gives the custom regime and 0 gives
    // none. In the other rows the status settles the matter, so no region is stored.
    const Case cases[] = {
        {ConsentStatus::Obtained, -1, PellumiGdprType::Default},
        {ConsentStatus::Required, -1, PellumiGdprType::None},
        {ConsentStatus::Unknown, -1, PellumiGdprType::None},
        {ConsentStatus::NotRequired, 1, PellumiGdprType::Custom},
        {ConsentStatus::NotRequired, 0, PellumiGdprType::None},
    };
    for (const Case& c : cases) {
        // Packs both inputs into one number for the failure message: a status value of 3 with
        // region -1 would print 29.
        SCOPED_TRACE(static_cast<int>(c.status) * 10 + c.storedRegion);
        Engine::World run;  // the region's cache lives for one run
        auto sdk = std::make_shared<FakeConsentSdk>();
        sdk->SetStatus(c.status);
        ConsentSdk::Install(sdk);
        // Stored preferences outlive a world, so the previous row's region has to be removed.
        PlayerPrefs::DeleteKey(PellumiGdprUtilities::IsCustomGdprRegionKey);
        if (c.storedRegion >= 0) PlayerPrefs::SetInt(PellumiGdprUtilities::IsCustomGdprRegionKey, c.storedRegion);
        LogCapture log;
        EXPECT_EQ(PellumiGdprManager::GdprType(), c.expected);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);  // no lookup was needed, so none could fail
    }
}

TEST_F(PellumiGdprManagerTest, PrivacyOptionsFormErrorsAreLogged) {
    auto sdk = std::make_shared<FakeConsentSdk>();
    ConsentSdk::Install(sdk);
    LogCapture log;

    // Without an available form the manager has to load one first, and that load is the step that
    // fails here.
    sdk->formAvailable = false;
    sdk->loadError = ConsentFormError{1, "no form here"};
    PellumiGdprManager::ShowPrivacyOptionsForm();
    sdk->Drain();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Loading consent form with error: no form here"));
    EXPECT_EQ(sdk->privacyOptionsShown, 0);

    sdk->loadError.reset();
    // The show request is posted from within the load completion, so it can land behind the first
    // Drain's marker; the second Drain covers it.
    PellumiGdprManager::ShowPrivacyOptionsForm();  // loads first, then shows
    sdk->Drain();
    sdk->Drain();
    EXPECT_EQ(sdk->privacyOptionsShown, 1);

    // The successful load left the form available, so this call goes straight to showing and one
    // Drain is enough.
    sdk->showOptionsError = ConsentFormError{2, "cannot show"};
    PellumiGdprManager::ShowPrivacyOptionsForm();
    sdk->Drain();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Show privacy options form with error: cannot show"));
}

TEST_F(PellumiGdprManagerTest, CustomScreenOpensOnlyWhenTheSceneSetIt) {
    PellumiGdprManager* manager = PellumiGdprManager::Instance();
    // These two calls need no assertion; it is enough that they return with no screen assigned.
    PellumiGdprManager::OpenCustomGdpr();  // no screen: nothing happens
    PellumiGdprManager::CloseCustomGdpr();

    GameObject* screenObject = GameObject::Create("CustomGdpr");
    manager->customGdpr = screenObject->AddComponent<CustomGdpr>();
    // Hidden by hand, so the check below can credit OpenCustomGdpr with showing it.
    screenObject->SetActive(false);
    PellumiGdprManager::OpenCustomGdpr();
    EXPECT_TRUE(screenObject->activeSelf());

    InstallLocalSdk(ConsentTests::Options(false));
    // No frame is stepped before the check, so the screen must already be closed when Init
    // returns.
    Init();  // the flow closes the screen: only the privacy settings button opens it
    EXPECT_FALSE(screenObject->activeSelf());
}

TEST_F(PellumiGdprManagerTest, DocumentsOpenFromTheSettings) {
    PellumiGdprManager* manager = PellumiGdprManager::Instance();
    manager->OpenTermsOfUse();
    manager->OpenPrivacyPolicy();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://docs.test/terms", "https://docs.test/privacy"}));
}

}  // namespace
