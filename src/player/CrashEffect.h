#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace Engine {
class AudioSource;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace Quillfen::Vorlane {

class PlayerControl;

// What a hit looks and sounds like on the vehicle. A crash wrecks it: the model gives way to debris
// that flies apart, bounces on the surface below and shrinks away, with a burst of sparks, so the
// craft never stands embedded in what it hit; a revive or a new run puts the model back. A hit
// survived under protection throws a few pale sparks and knocks once. It watches the controller, so
// it sees every crash and survived hit whoever causes them; the shake, the flash and the explosion
// are the controller's own.
class CrashEffect : public Engine::Component {
public:
    Engine::Ref<PlayerControl> player;
    Engine::Ref<Engine::GameObject> model;   // hidden while the craft lies wrecked
    Engine::Ref<Engine::GameObject> debris;  // its children are the pieces, laid out where they sit in the craft
    Engine::Ref<Engine::ParticleSystem> sparks;
    Engine::Ref<Engine::AudioSource> impactAudio;  // a survived hit's knock
    int crashSparks = 70;
    int hitSparks = 8;
    Engine::Color crashSparkColor{1, 0.72f, 0.35f, 1};
    Engine::Color hitSparkColor{0.7f, 0.95f, 1, 1};
    float debrisSpeed = 5;       // units per second, the fastest piece
    float debrisLifetime = 1.6f;  // seconds until the last piece has shrunk away
    float gravity = 9;           // towards the surface under the craft
    float floorHeight = -1.8f;   // the surface, in the vehicle's own frame

    void Start() override;
    void Update() override;

private:
    struct Piece {
        Engine::Ref<Engine::Transform> transform;
        Engine::Vector3 rest;
        Engine::Quaternion restRotation;
        Engine::Vector3 velocity;
        Engine::Vector3 spin;  // degrees per second about the piece's own axes
    };

    void Wreck();
    void Restore();
    void Scrape();
    void Fly(float dt);

    std::vector<Piece> pieces_;
    bool wasCrashed_ = false;
    int seenHits_ = 0;
    float age_ = 0;

    ENGINE_FIELDS(CrashEffect, Engine::Component, player, model, debris, sparks, impactAudio, crashSparks,
                  hitSparks, crashSparkColor, hitSparkColor, debrisSpeed, debrisLifetime, gravity,
                  floorHeight);
};

}  // namespace Quillfen::Vorlane
