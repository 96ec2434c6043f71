/*
 * Rewrites a label with the coin balance on each change heard while enabled. OnEnable also
 * refreshes at once, since changes made while disabled went unheard.
 */
#include "ui/CoinsCounter.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "progression/GemsManager.h"

#include <fmt/format.h>

namespace Quillfen::Vorlane {

void CoinsCounter::OnEnable() {
    coinsListener_ = GemsManager::OnCoinsChanged().Subscribe([this] { Refresh(); });
    Refresh();
}

void CoinsCounter::OnDisable() {
    coinsListener_.Reset();
}

void CoinsCounter::Refresh() {
    Engine::Text* text = GetComponent<Engine::Text>();
    if (!text) return;
    char buffer[16];
    // No terminator is written, so written.out marks the end of the text.
    const auto written = fmt::format_to_n(buffer, sizeof buffer, "{}", GemsManager::Coins());
    text->text.assign(buffer, written.out);
}

}  // namespace Quillfen::Vorlane
