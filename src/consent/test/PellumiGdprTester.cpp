/*
 * Wires three test buttons to a consent reset and to showing or hiding a tab; buttons left empty
 * are skipped.
 */
#include "consent/test/PellumiGdprTester.h"

#include "platform/sdk/ConsentSdk.h"

namespace PellumiStudio::PellumiGDPR::Test {

void PellumiGdprTester::Awake() {
    if (resetConsentButton) Keep(resetConsentButton->onClick.Subscribe([] { Engine::ConsentSdk::Current().Reset(); }));
    // Builds both tab handlers; the tab is tested at the click.
    auto showTab = [tab = settingsTab](bool show) {
        return [tab, show] {
            if (tab) tab->SetActive(show);
        };
    };
    if (openSettingsButton) Keep(openSettingsButton->onClick.Subscribe(showTab(true)));
    if (closeSettingsButton) Keep(closeSettingsButton->onClick.Subscribe(showTab(false)));
}

}  // namespace PellumiStudio::PellumiGDPR::Test
