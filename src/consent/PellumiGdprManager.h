#pragma once

#include "consent/PellumiGdprType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <memory>

namespace PellumiStudio::PellumiLibs::GDPR {

class CustomGdpr;

// Decides once per run whether advertising may start, and then starts it: drives the consent SDK,
// keeps the player's do-not-sell choice and tells which privacy settings apply. One persistent
// instance; a duplicate destroys its object. The state the phone version keeps in static fields
// belongs to the current world (one application run).
//
// Threads: the consent SDK may complete on a thread of its own. The ad start-up action and the
// initialisation subscribers are brought to the main thread through ThreadDispatcher, so every
// callback handed to this class runs on the main thread. Everything else is main-thread only.
class PellumiGdprManager : public Engine::Component {
public:
    using Callback = std::function<void()>;

    static constexpr const char* DO_NOT_SELL_KEY = "com.pellumigdpr.doNotSell";

    // Set in the scene; may stay empty, then the custom screen is never opened.
    Engine::Ref<CustomGdpr> customGdpr;

    PellumiGdprManager();
    // A copy keeps the scene settings; its consent flow is its own.
    ~PellumiGdprManager() override;

    void Awake() override;

    // The living manager; found among the scene's objects or created on an object of its own, and
    // kept across scene loads.
    static PellumiGdprManager* Instance();

    // Starts the consent flow. `initAdManager` runs once, on the main thread, as soon as adverts may
    // be requested, or when the consent step failed.
    void Init(Callback initAdManager);

    // Before initialisation the callback is kept and runs (on the main thread) right after the ad
    // start-up action; afterwards it runs at once.
    static void SubscribeOnInitialize(Callback onInitialized);
    // True once the subscribers have been told.
    static bool IsInitialized();

    static bool IsDoNotSell();
    // Writes the preference only when the value differs from the cached one.
    static void SetIsDoNotSell(bool value);

    // May run the region lookup, a blocking web request with a time-out, the first time the consent
    // status is "not required". In the browser, which cannot block, that lookup only starts, and the
    // regime is `None` until it ends: whatever decides by the regime waits with WhenGdprTypeKnown.
    static PellumiGdprType GdprType();
    // Main thread. Calls `onKnown` with GdprType once the region test it needs has an answer: at once
    // on the desktop, after the browser's lookup ends (in a later frame) there.
    static void WhenGdprTypeKnown(std::function<void(PellumiGdprType)> onKnown);

    static void ShowPrivacyOptionsForm();
    static void OpenCustomGdpr();
    static void CloseCustomGdpr();

    // For binding to buttons: the document URLs are the settings "termsUrl" and "privacyUrl".
    void OpenTermsOfUse();
    void OpenPrivacyPolicy();

private:
    struct Flow;  // shared with the consent SDK's threads

    std::shared_ptr<Flow> flow_;

    ENGINE_FIELDS(PellumiGdprManager, Engine::Component, customGdpr);
};

}  // namespace PellumiStudio::PellumiLibs::GDPR
