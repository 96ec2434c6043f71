#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Particle.h"

#include <span>
#include <vector>

namespace Engine {
class ParticleSystem;
}

namespace Quillfen {

// Pushes every live particle of the system on its object through a smoothly changing noise field.
class ParticleTurbulence : public Engine::Component {
public:
    float frequency = 0.5f;
    float amplitude = 10;
    float evolutionSpeed = 1;
    Engine::Ref<Engine::ParticleSystem> system;
    std::vector<Engine::Particle> particles;  // room for the system's maximum count

    void Awake() override;
    void Prepare() override { Awake(); }
    void Update() override;

    // Displaces the first `particleCount` particles of `buffer` by this frame's step of the field.
    void UpdateParticles(std::span<Engine::Particle> buffer, int particleCount) const;

    ENGINE_FIELDS(ParticleTurbulence, Engine::Component, frequency, amplitude, evolutionSpeed, system);
};

}  // namespace Quillfen
