/*
 * Checks how turbulence displaces particles through a Perlin noise field, first on a hand-made
 * buffer passed straight to UpdateParticles, then on real systems stepped by the world. The
 * component works through its own particle buffer, whose size has to follow the system's capacity.
 * Emission is seeded and start speed is zero, so any displacement can be put down to the
 * turbulence.
 */
#include "world/ParticleTurbulence.h"

#include "support/AllocationProbe.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/random/Perlin.h"
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;
using Quillfen::ParticleTurbulence;

namespace {

constexpr float kFrame = 1.0f / 60;

class ParticleTurbulenceTest : public ::testing::Test {
protected:
    // The turbulence member is set just for a turbulent system and is left alone otherwise, so a
    // calm system can be made before or after without losing it.
    ParticleSystem* MakeSystem(const char* name, bool turbulent) {
        GameObject* go = GameObject::Create(name);
        ParticleSystem* system = go->AddComponent<ParticleSystem>(64);
        system->randomSeed = 99;
        system->emissionRate = 30;
        system->startSpeed = 0;
        if (turbulent) turbulence = go->AddComponent<ParticleTurbulence>();
        return system;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }

    World world;
    ParticleTurbulence* turbulence = nullptr;
};

}  // namespace

// The three noise inputs are all taken from the position before the push. If y were computed from
// the x already moved, or z from the new x and y, the results would drift from the expected ones.
TEST_F(ParticleTurbulenceTest, EachAxisUsesTheOldPositionInRotatedOrder) {
    ParticleSystem* system = MakeSystem("Dust", true);
    system->Stop();
    turbulence->frequency = 0.7f;
    turbulence->amplitude = 4;
    turbulence->evolutionSpeed = 3;
    Frames(5);  // a game time and a frame delta to work with

    const Vector3 old{1.3f, -2.1f, 0.4f};
    std::vector<Particle> buffer(3);
    buffer[0].position = old;
    buffer[1].position = {9, 9, 9};  // beyond the count: untouched
    turbulence->UpdateParticles(buffer, 1);

    // The evolution offset, time times 3, is added to the coordinate before scaling by frequency,
    // so the field slides as time passes. Subtracting 0.5 centres the noise, letting a push go
    // either way.
    const float e = static_cast<float>(Time::time()) * 3;
    const float step = Time::deltaTime() * 4;
    const float a = 0.7f * (old.y + e), c = 0.7f * (old.z + e), f = 0.7f * (old.x + e);
    EXPECT_FLOAT_EQ(buffer[0].position.x, old.x + step * (Perlin::Noise(a, c) - 0.5f));
    EXPECT_FLOAT_EQ(buffer[0].position.y, old.y + step * (Perlin::Noise(c, f) - 0.5f));
    EXPECT_FLOAT_EQ(buffer[0].position.z, old.z + step * (Perlin::Noise(f, a) - 0.5f));
    EXPECT_EQ(buffer[1].position, Vector3(9, 9, 9));
}

TEST_F(ParticleTurbulenceTest, PushesTheLiveParticlesOfAPlayingSystem) {
    ParticleSystem* calm = MakeSystem("Calm", false);
    ParticleSystem* stirred = MakeSystem("Stirred", true);
    Frames(30);

    // The particles are compared index by index, which means something only while both systems
    // hold the same number. Half a second at 30 per second gives about 15, well above the minimum
    // of 5.
    ASSERT_EQ(calm->particleCount(), stirred->particleCount());
    ASSERT_GT(stirred->particleCount(), 5);
    int moved = 0;
    for (int i = 0; i < stirred->particleCount(); ++i)
        if (Vector3::Distance(calm->particles()[i].position, stirred->particles()[i].position) > 1e-3f) ++moved;
    EXPECT_EQ(moved, stirred->particleCount()) << "the same seed emits the same particles; only the field moves them";
}

TEST_F(ParticleTurbulenceTest, LeavesAStoppedSystemAlone) {
    ParticleSystem* system = MakeSystem("Dust", true);
    Frames(10);
    system->Stop();
    std::vector<Vector3> before;
    for (const Particle& p : system->particles()) before.push_back(p.position);
    // Guards against a test that passes because there was nothing to compare.
    ASSERT_FALSE(before.empty());
    Frames(1);
    ASSERT_EQ(system->particles().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(system->particles()[i].position, before[i]) << "startSpeed 0: only turbulence could move them";
}

// The buffer takes the capacity, 64 and then 16, not the number of live particles. A change of
// capacity is picked up on the next frame, and the 60 frames before the first count let one-time
// allocations finish.
TEST_F(ParticleTurbulenceTest, FollowsTheSystemsCapacityAndAllocatesNothingInSteadyState) {
    ParticleSystem* system = MakeSystem("Dust", true);
    Frames(1);
    EXPECT_EQ(turbulence->particles.size(), 64u);
    system->SetMaxParticles(16);
    Frames(1);
    EXPECT_EQ(turbulence->particles.size(), 16u);

    Frames(60);
    const uint64_t before = AllocationProbe::Count();
    Frames(60);
    EXPECT_EQ(AllocationProbe::Count(), before);
}

// The component keeps a reference to its system. After copying, that reference has to lead to the
// system on the copy, or the original would be stirred twice and the copy not at all.
TEST_F(ParticleTurbulenceTest, ACopyStirsItsOwnSystem) {
    ParticleSystem* original = MakeSystem("Dust", true);
    original->Stop();
    GameObject* copy = Instantiate(original->gameObject());
    Frames(10);
    EXPECT_EQ(copy->GetComponent<ParticleTurbulence>()->system.get(), copy->GetComponent<ParticleSystem>());
}
