/*
 * Holds one ad SDK per world, makes the default one at the first request and passes the world's
 * frame call on to it.
 */
#include "platform/sdk/AdSdk.h"

#include "platform/core/World.h"
#include "platform/sdk/LocalAdNetwork.h"

namespace Engine {
namespace {

struct InstalledAdSdk : WorldSystem {
    std::shared_ptr<AdSdk> sdk;

    void BeginFrame() override {
        // A frame does not create the default SDK; until one is requested or installed there is
        // nothing to run.
        if (sdk) sdk->MainThreadFrame();
    }
    AdSdk& Get() {
        if (!sdk) sdk = std::make_shared<LocalAdNetwork>(LocalAdNetwork::Options::FromSettings());
        return *sdk;
    }
};

}  // namespace

AdSdk& AdSdk::Current() { return World::Current().Get<InstalledAdSdk>().Get(); }

void AdSdk::Install(std::shared_ptr<AdSdk> sdk) { World::Current().Get<InstalledAdSdk>().sdk = std::move(sdk); }

}  // namespace Engine
