#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/Particle.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

// A small CPU particle system: while playing it emits `emissionRate` particles per second from a
// sphere of `shapeRadius`, each flying outward at `startSpeed` for `startLifetime` seconds. The buffer
// holds maxParticles() and is made once, so simulating never allocates; emissions beyond it are
// dropped. It emits for as long as it plays (it always loops).
class ParticleSystem : public Component {
public:
    // The engine's simulation pass runs after the game's updates, so effects that move particles in
    // their Update (turbulence) act on this frame's particles before they are advanced.
    static constexpr int ExecutionOrder = 1000;

    enum class SimulationSpace { Local, World };

    float emissionRate = 10;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    float shapeRadius = 1;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool playOnAwake = true;  // plays whenever the component becomes enabled
    uint32_t randomSeed = 0;  // 0: a seed of its own, fixed for the run

    explicit ParticleSystem(int maxParticles = 1000);

    int maxParticles() const { return capacity_; }
    // Reallocates the buffer; live particles beyond the new size are lost.
    void SetMaxParticles(int count);
    void Prepare() override { Reserve(); }
    int particleCount() const { return state_.count; }
    bool isPlaying() const { return state_.playing; }

    void Play() { state_.playing = true; }
    // Stops emitting; live particles fly out their lifetime.
    void Stop() { state_.playing = false; }
    void Clear() { state_.count = 0; }
    void Emit(int count);
    // Ages and moves the live particles by `deltaTime`, drops the dead ones, then emits if playing.
    void Simulate(float deltaTime);

    // Copies up to out.size() live particles into `out`; returns how many.
    int GetParticles(std::span<Particle> out) const;
    // Replaces the live particles (up to maxParticles()); one with no lifetime left dies on the next
    // simulation step.
    void SetParticles(std::span<const Particle> particles);
    std::span<const Particle> particles() const { return {state_.buffer.data(), static_cast<size_t>(state_.count)}; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // What a copy does not inherit: it starts with an empty buffer, not playing.
    struct State {
        std::vector<Particle> buffer;
        int count = 0;
        float emitDebt = 0;  // fraction of a particle owed to the next frame
        bool playing = false;
        uint32_t random = 1;
    };

    float NextUnit();  // uniform in [0, 1)
    Vector3 RandomInSphere();
    // Gives the buffer its size once (at Awake, or the first emission before it), so a copy made
    // with the default size does not allocate twice.
    void Reserve();

    int capacity_;
    State state_;

    ENGINE_FIELDS(ParticleSystem, Component, emissionRate, startLifetime, startSpeed, startSize, startColor,
                  shapeRadius, simulationSpace, playOnAwake, randomSeed, capacity_);
};

}  // namespace Engine
