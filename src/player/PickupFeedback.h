#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "run/CoinsType.h"

#include <memory>
#include <vector>

namespace Engine {
class AudioClip;
class AudioSource;
class Material;
class Mesh;
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace Quillfen::Vorlane {

// The pop of a coin or gem taken: a copy of it rises from where it was taken, spinning and
// shrinking, in a puff of sparkles, with a ping. Coins taken close after one another make a streak
// whose ping climbs a scale, one step a coin; a pause ends the streak. The pops stay where they were
// taken while the tunnel scrolls on, beside the craft, which never moves along it.
class PickupFeedback : public Engine::Component {
public:
    // The current world's, or null.
    static PickupFeedback* instance();

    std::vector<Engine::Ref<Engine::Transform>> pops;  // rising copies, reused in turn
    std::shared_ptr<Engine::Mesh> coinMesh, gemMesh;
    std::shared_ptr<Engine::Material> coinMaterial, gemMaterial;
    Engine::Ref<Engine::ParticleSystem> sparkle;  // simulated in world space
    Engine::Ref<Engine::AudioSource> audioOut;
    std::shared_ptr<Engine::AudioClip> coinClip, gemClip;
    Engine::Color coinSparkle{1, 0.85f, 0.3f, 1};
    Engine::Color gemSparkle{0.45f, 0.95f, 1, 1};
    int sparkleCount = 14;
    // Where a pop goes, in the craft's frame (x right, y up, z ahead): up and aside, clear of the
    // coins still ahead, which line up above the craft on screen.
    Engine::Vector3 rise{1.1f, 1.4f, -0.4f};
    float popSeconds = 0.45f;
    float streakWindow = 0.9f;  // longest pause between two coins of one streak, in seconds
    int streak = 0;             // the last coin's place in its streak, from 0
    float sincePickup = 1e9f;   // seconds since the last coin
    int coinsTaken = 0;         // every coin popped since the scene loaded; the HUD counts a run's from it

    void Awake() override;
    void Start() override;
    void Update() override;

    // Called by a pickup as it is taken, with its world position and what it pays.
    static void Pop(Engine::Vector3 position, CoinsType type, int amount = 1);
    // The playback rate of the n-th coin of a streak (from 0): up a major pentatonic scale, one step
    // a coin, and on its top note, an octave up, from there on.
    static float StreakPitch(int n);

private:
    struct Flight {
        Engine::Vector3 from, to;
        float age = -1;  // below 0: idle
    };

    void Launch(Engine::Vector3 position, CoinsType type);
    void Ring(CoinsType type);

    std::vector<Flight> flights_;
    size_t next_ = 0;

    ENGINE_FIELDS(PickupFeedback, Engine::Component, pops, coinMesh, gemMesh, coinMaterial, gemMaterial,
                  sparkle, audioOut, coinClip, gemClip, coinSparkle, gemSparkle, sparkleCount, rise,
                  popSeconds, streakWindow);
};

}  // namespace Quillfen::Vorlane
