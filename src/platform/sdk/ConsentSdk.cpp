/*
 * Keeps one consent SDK per world inside a world system that passes each frame on to it. The first
 * Current or CurrentShared call creates a LocalConsentSdk if none is there; Install replaces
 * whatever is held, and installing null lets the next use create a local one.
 */
#include "platform/sdk/ConsentSdk.h"

#include "platform/core/World.h"
#include "platform/sdk/LocalConsentSdk.h"

namespace Engine {
namespace {

struct InstalledConsentSdk : WorldSystem {
    std::shared_ptr<ConsentSdk> sdk;

    void BeginFrame() override {
        // A frame alone does not create an SDK.
        if (sdk) sdk->MainThreadFrame();
    }
    ConsentSdk& Get() {
        if (!sdk) sdk = std::make_shared<LocalConsentSdk>(LocalConsentSdk::Options::FromSettings());
        return *sdk;
    }
};

}  // namespace

ConsentSdk& ConsentSdk::Current() { return World::Current().Get<InstalledConsentSdk>().Get(); }

std::shared_ptr<ConsentSdk> ConsentSdk::CurrentShared() {
    InstalledConsentSdk& installed = World::Current().Get<InstalledConsentSdk>();
    // Called for its effect: it fills `sdk`, so the pointer returned next is not null.
    installed.Get();
    return installed.sdk;
}

void ConsentSdk::Install(std::shared_ptr<ConsentSdk> sdk) { World::Current().Get<InstalledConsentSdk>().sdk = std::move(sdk); }

}  // namespace Engine
