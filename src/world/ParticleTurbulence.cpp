/*
 * Moves live particles by reading them into a buffer, shifting each one by noise and writing them
 * back. Update keeps the buffer at the system's capacity, even while it is not playing, and looks
 * for the system again if Awake found none.
 */
#include "world/ParticleTurbulence.h"

#include "platform/core/Time.h"
#include "platform/random/Perlin.h"
#include "platform/render/ParticleSystem.h"

#include <algorithm>

namespace Quillfen {

// The buffer is made with the object (a block being built), not in its first frame of play.
void ParticleTurbulence::Awake() {
    system = GetComponent<Engine::ParticleSystem>();
    if (system) particles.assign(static_cast<size_t>(system->maxParticles()), {});
}

void ParticleTurbulence::Update() {
    if (!system) system = GetComponent<Engine::ParticleSystem>();
    if (!system) return;
    const auto capacity = static_cast<size_t>(system->maxParticles());
    if (particles.size() != capacity) particles.assign(capacity, {});
    if (!system->isPlaying()) return;
    const int count = system->GetParticles(particles);
    UpdateParticles(particles, count);
    system->SetParticles(std::span<const Engine::Particle>(particles.data(), static_cast<size_t>(count)));
}

void ParticleTurbulence::UpdateParticles(std::span<Engine::Particle> buffer, int particleCount) const {
    const float dt = Engine::Time::deltaTime();
    // Added to all three coordinates, so the field changes over time even for a particle at rest.
    const float e = static_cast<float>(Engine::Time::time()) * evolutionSpeed;
    const float push = dt * amplitude;
    // A negative count becomes 0 before the cast, which would otherwise make it huge.
    const size_t count = std::min(buffer.size(), static_cast<size_t>(std::max(particleCount, 0)));
    for (size_t i = 0; i < count; ++i) {
        Engine::Vector3& p = buffer[i].position;
        // All three samples are taken before `p` is overwritten, so each axis uses the old
        // position.
        const float a = frequency * (p.y + e);
        const float c = frequency * (p.z + e);
        const float f = frequency * (p.x + e);
        // Subtracting 0.5 allows pushes both ways: with a push of 0.2, noise of 0.75 moves a
        // coordinate by 0.05 and 0.25 by -0.05.
        p = {p.x + push * (Engine::Perlin::Noise(a, c) - 0.5f), p.y + push * (Engine::Perlin::Noise(c, f) - 0.5f),
             p.z + push * (Engine::Perlin::Noise(f, a) - 0.5f)};
    }
}

}  // namespace Quillfen
