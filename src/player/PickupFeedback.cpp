/*
 * Pop finds the world's instance and passes a pickup to Launch for the visuals and to Ring for the
 * sound. Launch takes the pop objects in rotation and fills the flight of the same index; Update
 * then moves, shrinks and spins each live flight and hides its object when the time is up. Start
 * must have sized the flights before that, or Launch gives sparkles only.
 */
#include "player/PickupFeedback.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/WorldSingleton.h"
#include "platform/math/Mathf.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "player/PlayerControl.h"
#include "run/RunRecord.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Quillfen::Vorlane {

// The scene's newest: a scene load builds the next one before the last is gone.
void PickupFeedback::Awake() {
    Engine::WorldSingleton<PickupFeedback>::Claim(this, {.duplicate = Engine::OnDuplicate::Replace});
}

PickupFeedback* PickupFeedback::instance() { return Engine::WorldSingleton<PickupFeedback>::Instance(); }

void PickupFeedback::Start() {
    // Every flight starts idle, with age -1. Update uses a flight's index for pops too, so pops
    // must not shrink after this.
    flights_.assign(pops.size(), Flight{});
    for (const auto& pop : pops)
        if (pop) pop->gameObject()->SetActive(false);
}

// Out-of-range places are clamped: n = 3 is 7 semitones, a rate of 2^(7/12) or about 1.5, and from
// n = 5 on the rate stays 2.
float PickupFeedback::StreakPitch(int n) {
    static constexpr std::array<int, 6> kSemitones{0, 2, 4, 7, 9, 12};
    const int step = kSemitones[static_cast<size_t>(std::clamp(n, 0, static_cast<int>(kSemitones.size()) - 1))];
    return std::exp2(static_cast<float>(step) / 12.0f);
}

void PickupFeedback::Pop(Engine::Vector3 position, CoinsType type, int amount) {
    if (PickupFeedback* feedback = instance()) {
        if (type == CoinsType::Coins) feedback->coinsTaken += amount;
        feedback->Launch(position, type);
        feedback->Ring(type);
    }
}

void PickupFeedback::Launch(Engine::Vector3 position, CoinsType type) {
    const bool gem = type == CoinsType::Gems;
    if (sparkle) {
        sparkle->transform()->SetPosition(position);
        sparkle->startColor = gem ? gemSparkle : coinSparkle;
        sparkle->Emit(sparkleCount);
    }
    if (pops.empty() || flights_.size() != pops.size()) return;
    // The oldest pop gives way when all are in the air.
    const size_t i = next_;
    next_ = (next_ + 1) % pops.size();
    Engine::Transform* pop = pops[i].get();
    if (!pop) return;
    const PlayerControl* player = RunRecord::Current().Player();
    const Engine::Quaternion frame = player ? player->transform()->rotation() : Engine::Quaternion::identity();
    // Both ends are fixed in world space at launch, so a craft that turns afterwards does not bend
    // the path.
    flights_[i] = {position, position + frame * rise, 0};
    pop->gameObject()->GetComponent<Engine::MeshFilter>()->sharedMesh = gem ? gemMesh : coinMesh;
    pop->gameObject()->GetComponent<Engine::MeshRenderer>()->sharedMaterial = gem ? gemMaterial : coinMaterial;
    pop->SetPosition(position);
    // Upright on the craft, so that it spins about the way it rises.
    if (player) pop->SetRotation(player->transform()->rotation());
    pop->SetLocalScale(Engine::Vector3::one());
    pop->gameObject()->SetActive(true);
}

void PickupFeedback::Ring(CoinsType type) {
    if (!audioOut) return;
    if (type == CoinsType::Gems) {
        // A gem rings its own chime and leaves the coins' streak as it is.
        audioOut->clip = gemClip;
        audioOut->pitch = 1;
    } else {
        // The gap must be read before it is reset. With the default window, coins half a second
        // apart climb 0, 1, 2, and a full second's pause returns to 0; the huge initial gap makes
        // the first coin start at 0.
        streak = sincePickup <= streakWindow ? streak + 1 : 0;
        sincePickup = 0;
        audioOut->clip = coinClip;
        audioOut->pitch = StreakPitch(streak);
    }
    audioOut->Play();
}

void PickupFeedback::Update() {
    const float dt = Engine::Time::deltaTime();
    sincePickup += dt;
    for (size_t i = 0; i < flights_.size(); ++i) {
        Flight& f = flights_[i];
        Engine::Transform* pop = pops[i].get();
        if (f.age < 0 || !pop) continue;
        f.age += dt;
        const float u = f.age / popSeconds;
        if (u >= 1) {
            f.age = -1;
            pop->gameObject()->SetActive(false);
            continue;
        }
        // Fast off the mark, slowing at the top; it shrinks away as it rises and spins.
        const float along = 1 - (1 - u) * (1 - u);
        pop->SetPosition(Engine::Vector3::Lerp(f.from, f.to, along));
        // u is below 1 here, so the scale falls from about 1.15 to just above 0.15 and never
        // reaches zero. Halfway through, the pop has covered 0.75 of its path at scale 0.65.
        pop->SetLocalScale(Engine::Vector3::one() * (1.15f - u));
        pop->Rotate({0, 720 * dt, 0});
    }
}

}  // namespace Quillfen::Vorlane
