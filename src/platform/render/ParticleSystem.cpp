/*
 * Runs a particle effect in a buffer whose first count entries are the live particles. While the
 * world is drawn, Update calls Simulate, which ages, moves and compacts them and then passes the
 * number of whole particles now due to Emit, which appends until the buffer is full. Emit and
 * SetParticles call Reserve first, so they also work before Awake. Random numbers come from the
 * system's own state, which Awake seeds.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/render/Presentation.h"

#include <algorithm>
#include <cmath>

namespace Engine {

ParticleSystem::ParticleSystem(int maxParticles) : capacity_(std::max(maxParticles, 0)) {}

void ParticleSystem::Reserve() {
    if (state_.buffer.size() == static_cast<size_t>(capacity_)) return;
    state_.buffer.resize(static_cast<size_t>(capacity_));
    state_.buffer.shrink_to_fit();
    // With 70 live particles and a new capacity of 40, the count drops to 40, so loops over the
    // live ones stay inside the buffer.
    state_.count = std::min(state_.count, capacity_);
}

void ParticleSystem::SetMaxParticles(int count) {
    if (count < 0) {
        Log::Error("ParticleSystem: a maximum of {} particles is not possible", count);
        return;
    }
    capacity_ = count;
    Reserve();
}

void ParticleSystem::Awake() {
    Reserve();
    // Its own generator keeps effects from consuming the game's random sequence, so replays of a run
    // do not depend on what particles were shown.
    state_.random = randomSeed ? randomSeed : handle().index * 2654435761u + 0x9e3779b9u;
    // Xorshift turns 0 into 0 for ever; RandomInSphere would then keep drawing (-1, -1, -1), whose
    // squared length is 3, and never return.
    if (state_.random == 0) state_.random = 1;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

void ParticleSystem::Update() {
    // Particles only ever reach the picture: unseen, they need not move (their generator is their own).
    if (gameObject()->world()->Get<Presentation>().drawn) Simulate(Time::deltaTime());
}

float ParticleSystem::NextUnit() {
    uint32_t x = state_.random;  // xorshift32
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state_.random = x;
    // Keeps the top 24 bits, which a float holds exactly; the largest result, 16777215 / 16777216,
    // is still below 1.
    return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

// Draws points in the cube from -1 to 1 and rejects those outside the unit sphere, which spreads
// them evenly through its volume; about half are accepted.
Vector3 ParticleSystem::RandomInSphere() {
    for (;;) {
        const Vector3 p{NextUnit() * 2 - 1, NextUnit() * 2 - 1, NextUnit() * 2 - 1};
        if (p.sqrMagnitude() <= 1) return p;
    }
}

void ParticleSystem::Emit(int count) {
    Reserve();
    const int room = maxParticles() - state_.count;
    // With a full buffer, or a count of zero or less, the loop below does not run.
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        const Vector3 unit = RandomInSphere();
        Vector3 direction = unit.normalized();
        // A point at the very centre has no outward direction, so it is sent forward.
        if (direction == Vector3::zero()) direction = Vector3::forward();
        Vector3 position = unit * shapeRadius;
        Vector3 velocity = direction * startSpeed;
        if (simulationSpace == SimulationSpace::World) {
            position = transform()->TransformPoint(position);
            velocity = transform()->TransformDirection(velocity);
        }
        state_.buffer[static_cast<size_t>(state_.count++)] =
            Particle{position, velocity, startLifetime, startLifetime, startSize, startColor};
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    // live never passes i, so writing survivors back in place cannot overwrite a particle that is
    // still to be read.
    int live = 0;
    for (int i = 0; i < state_.count; ++i) {
        Particle p = state_.buffer[static_cast<size_t>(i)];
        p.remainingLifetime -= deltaTime;
        if (p.remainingLifetime <= 0) continue;
        p.position += p.velocity * deltaTime;
        state_.buffer[static_cast<size_t>(live++)] = p;  // keeps the survivors in emission order
    }
    state_.count = live;
    if (!state_.playing || emissionRate <= 0) return;
    // From no debt, 10 per second over a 0.25 s step owes 2.5: 2 are emitted now and 0.5 is
    // carried over, so the rate holds at any frame length.
    state_.emitDebt += emissionRate * deltaTime;
    const float whole = std::floor(state_.emitDebt);
    state_.emitDebt -= whole;
    Emit(static_cast<int>(whole));
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
    const size_t n = std::min(out.size(), static_cast<size_t>(state_.count));
    std::copy_n(state_.buffer.begin(), n, out.begin());
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
    Reserve();
    const size_t n = std::min(particles.size(), state_.buffer.size());
    std::copy_n(particles.begin(), n, state_.buffer.begin());
    state_.count = static_cast<int>(n);
}

}  // namespace Engine
