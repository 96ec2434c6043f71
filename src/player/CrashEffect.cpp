#include "player/CrashEffect.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/ParticleSystem.h"
#include "player/PlayerControl.h"

namespace Quillfen::Vorlane {

void CrashEffect::Start() {
    if (debris) {
        for (Engine::Transform* piece : debris->transform()->children())
            pieces_.push_back({piece, piece->localPosition(), piece->localRotation(), {}, {}});
        debris->SetActive(false);
    }
    if (player) seenHits_ = player->survivedHits;
}

void CrashEffect::Update() {
    if (!player) return;
    if (player->crashed != wasCrashed_) {
        wasCrashed_ = player->crashed;
        if (wasCrashed_)
            Wreck();
        else
            Restore();
    }
    if (player->survivedHits != seenHits_) {
        seenHits_ = player->survivedHits;
        Scrape();
    }
    if (debris && debris->activeSelf()) Fly(Engine::Time::deltaTime());
}

void CrashEffect::Wreck() {
    if (model) model->SetActive(false);
    if (debris) debris->SetActive(true);
    age_ = 0;
    // Each piece flies away from the craft's middle at a speed and spin of its own:
    // no random numbers, so a replayed run stays the same.
    const Engine::Vector3 axes[3] = {{1, 0.3f, 0}, {0, 1, 0.4f}, {0.5f, 0, 1}};
    for (size_t i = 0; i < pieces_.size(); ++i) {
        Piece& p = pieces_[i];
        if (!p.transform) continue;
        p.transform->SetLocalPosition(p.rest);
        p.transform->SetLocalRotation(p.restRotation);
        p.transform->SetLocalScale(Engine::Vector3::one());
        const float share = 0.55f + 0.15f * static_cast<float>(i % 4);
        // Outwards and up, carried on a little by the craft's speed, not back into the camera.
        p.velocity = (p.rest * 2 + Engine::Vector3{0, 0.9f, 0.5f}).normalized() * (debrisSpeed * share);
        p.spin = axes[i % 3] * (300.0f + 70.0f * static_cast<float>(i));
    }
    if (sparks) {
        sparks->startColor = crashSparkColor;
        sparks->Emit(crashSparks);
    }
}

void CrashEffect::Restore() {
    if (model) model->SetActive(true);
    if (debris) debris->SetActive(false);
}

void CrashEffect::Scrape() {
    if (sparks) {
        sparks->startColor = hitSparkColor;
        sparks->Emit(hitSparks);
    }
    if (impactAudio && !impactAudio->isPlaying()) impactAudio->Play();
}

void CrashEffect::Fly(float dt) {
    age_ += dt;
    if (age_ >= debrisLifetime) {
        debris->SetActive(false);
        return;
    }
    // The last half second shrinks the pieces to nothing.
    const float scale = Engine::Mathf::Clamp01((debrisLifetime - age_) / 0.5f);
    for (Piece& p : pieces_) {
        if (!p.transform) continue;
        p.velocity.y -= gravity * dt;
        Engine::Vector3 position = p.transform->localPosition() + p.velocity * dt;
        if (position.y < floorHeight) {
            // A tired bounce that also brakes the slide.
            position.y = floorHeight;
            p.velocity = {p.velocity.x * 0.6f, -p.velocity.y * 0.35f, p.velocity.z * 0.6f};
        }
        p.transform->SetLocalPosition(position);
        p.transform->Rotate(p.spin * dt);
        p.transform->SetLocalScale(Engine::Vector3::one() * scale);
    }
}

}  // namespace Quillfen::Vorlane
