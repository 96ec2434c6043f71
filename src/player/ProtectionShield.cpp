/*
 * Derives the bubble's visibility and size afresh each frame from the player's invincibleTimer,
 * its crash flag and the run state, keeping nothing between frames. Hiding ends the update early,
 * so the scale is set only while the bubble shows.
 */
#include "player/ProtectionShield.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "player/PlayerControl.h"
#include "run/RunRecord.h"

#include <cmath>

namespace Quillfen::Vorlane {

void ProtectionShield::Update() {
    if (!player || !shield) return;
    const GameState state = RunRecord::Current().State();
    const float left = player->invincibleTimer;
    const bool protecting = left > 0 && !player->crashed && (state == GameState::Playing || state == GameState::Paused);
    // Off for the second half of every blink.
    const bool blinkedOff = left < blinkFrom && std::fmod(left * blinkRate, 1.0f) < 0.5f;
    const bool show = protecting && !blinkedOff;
    if (shield->activeSelf() != show) shield->SetActive(show);
    if (!show) return;
    // With pulse at 0.06 the scale swings between 0.94 and 1.06.
    const float breath = 1 + pulse * std::sin(static_cast<float>(Engine::Time::time()) * pulseRate);
    shield->transform()->SetLocalScale(Engine::Vector3::one() * breath);
}

}  // namespace Quillfen::Vorlane
