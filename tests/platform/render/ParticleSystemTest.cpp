/*
 * Drives a particle system through its life: emission, motion, death, editing by a caller,
 * pausing, deactivation and copying. Make configures one system in the fixture's world, and time
 * then passes either through Run, which steps the whole world, or through Simulate, which advances
 * just the system. Tests that need an exact set of particles call Stop first and then Emit, so
 * that the emission rate adds none of its own.
 */
#include "platform/render/ParticleSystem.h"

#include "support/AllocationProbe.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // The maximum is passed while the component is being added, whereas the other settings are
    // assigned afterwards, when the system is already playing.
    ParticleSystem* Make(int maxParticles = 100) {
        system = GameObject::Create("Dust")->AddComponent<ParticleSystem>(maxParticles);
        system->emissionRate = 10;
        system->startLifetime = 0.95f;  // ten frames of 0.1 s, clear of rounding at the boundary
        system->startSpeed = 2;
        system->shapeRadius = 0.5f;
        return system;
    }
    void Run(float seconds, float dt = 0.1f) {
        // The small margin absorbs the rounding that builds up in t. For 0.5 s at 0.1 s a frame it
        // gives five steps, even if the sum ends just under 0.5.
        for (float t = 0; t < seconds - 1e-4f; t += dt) world.Step(dt);
    }

    World world;
    ParticleSystem* system = nullptr;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAfterTheirLifetime) {
    Make();
    EXPECT_TRUE(system->isPlaying()) << "plays on awake";
    Run(0.5f);
    EXPECT_EQ(system->particleCount(), 5) << "one per frame of 0.1 s at 10 per second";
    // At 10 per second and 0.95 s of life, the eleventh emission arrives as the oldest particle
    // expires, so the count holds at ten.
    Run(2.0f);
    EXPECT_EQ(system->particleCount(), 10) << "a steady state of rate x lifetime";

    system->Stop();
    EXPECT_FALSE(system->isPlaying());
    Run(0.5f);
    EXPECT_GT(system->particleCount(), 0) << "stopping lets live particles fly out";
    // Together with the 0.5 s above, 1.1 s have passed since Stop, longer than the youngest
    // particle can live.
    Run(0.6f);
    EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesStartInTheShapeAndFlyOutward) {
    Make();
    system->Stop();
    system->Emit(20);
    for (const Particle& p : system->particles()) {
        EXPECT_LE(p.position.magnitude(), 0.5f + 1e-5f);
        EXPECT_NEAR(p.velocity.magnitude(), 2.0f, 1e-4f);
        // The slight negative allowance is for rounding when a particle starts almost at the
        // centre, where the product is close to zero.
        EXPECT_GT(Vector3::Dot(p.velocity, p.position), -1e-6f) << "outward";
        EXPECT_EQ(p.remainingLifetime, 0.95f);
    }
    const Particle before = system->particles()[0];
    // Motion is a straight line at constant velocity, and the lifetime falls by the same step:
    // 0.95 - 0.25 = 0.7.
    system->Simulate(0.25f);
    const Particle after = system->particles()[0];
    EXPECT_EQ(after.position, before.position + before.velocity * 0.25f);
    EXPECT_FLOAT_EQ(after.remainingLifetime, 0.7f);
}

TEST_F(ParticleSystemTest, TheBufferIsFixedAndSimulatingDoesNotAllocate) {
    Make(8);
    // One step of 0.1 s asks for 100 particles while the buffer holds 8.
    system->emissionRate = 1000;
    system->Simulate(0.1f);
    EXPECT_EQ(system->particleCount(), 8) << "emissions beyond the maximum are dropped";
    const Particle* storage = system->particles().data();

    // Counting starts after the first step, so setup costs are left out. The 200 steps cover 10 s,
    // enough for the particles to expire and be replaced many times over.
    const uint64_t before = AllocationProbe::Count();
    for (int i = 0; i < 200; ++i) system->Simulate(0.05f);
    EXPECT_EQ(AllocationProbe::Count(), before);
    EXPECT_EQ(system->particles().data(), storage);
}

// What an ambient turbulence effect does every frame.
TEST_F(ParticleSystemTest, EditedParticlesWrittenBackAreTheLiveOnes) {
    Make();
    system->Stop();
    system->Emit(5);
    // Sized to the maximum so that the copy can't be cut short, however many particles are live.
    std::vector<Particle> work(static_cast<size_t>(system->maxParticles()));
    const int count = system->GetParticles(work);
    ASSERT_EQ(count, 5);
    for (int i = 0; i < count; ++i) work[static_cast<size_t>(i)].position = {static_cast<float>(i), 0, 0};
    work[4].remainingLifetime = 0;
    system->SetParticles(std::span<const Particle>(work.data(), static_cast<size_t>(count)));

    EXPECT_EQ(system->particles()[3].position, (Vector3{3, 0, 0}));
    // A step of zero time moves nothing but still removes expired particles, which isolates the
    // effect of the edited lifetime.
    system->Simulate(0);
    EXPECT_EQ(system->particleCount(), 4) << "a particle given no lifetime dies on the next step";

    std::vector<Particle> tooSmall(2);
    // The result is limited by the caller's buffer: four particles are live, but two fit.
    EXPECT_EQ(system->GetParticles(tooSmall), 2);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindWhenTheObjectMoves) {
    Make();
    system->Stop();
    system->simulationSpace = ParticleSystem::SimulationSpace::World;
    // With no radius, the particle starts exactly at the object's position, so it can be compared
    // without a tolerance.
    system->shapeRadius = 0;
    system->transform()->SetPosition({10, 0, 0});
    system->Emit(1);
    EXPECT_EQ(system->particles()[0].position, (Vector3{10, 0, 0}));
    system->transform()->SetPosition({-10, 0, 0});
    system->Simulate(0);
    EXPECT_EQ(system->particles()[0].position, (Vector3{10, 0, 0}));
}

TEST_F(ParticleSystemTest, PausedTimeFreezesParticles) {
    Make();
    Run(0.5f);
    const int count = system->particleCount();
    const Vector3 p = system->particles()[0].position;
    // The world goes on stepping below, but scaled time stands still, so nothing may be emitted,
    // moved or expired.
    Time::SetTimeScale(0);
    Run(1.0f);
    EXPECT_EQ(system->particleCount(), count);
    EXPECT_EQ(system->particles()[0].position, p);
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingPlaysAgain) {
    Make();
    Run(0.5f);
    system->gameObject()->SetActive(false);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isPlaying());
    system->gameObject()->SetActive(true);
    EXPECT_TRUE(system->isPlaying());

    // Reactivation consults playOnAwake each time, so clearing it now keeps the system stopped on
    // the next activation.
    system->playOnAwake = false;
    system->gameObject()->SetActive(false);
    system->gameObject()->SetActive(true);
    EXPECT_FALSE(system->isPlaying());
}

TEST_F(ParticleSystemTest, ACopyHasTheSettingsButNoneOfTheParticles) {
    Make(50);
    system->startColor = {1, 0, 0, 1};
    Run(0.5f);
    ASSERT_GT(system->particleCount(), 0);
    // The copy plays because it starts by itself, as a new system does. Its empty buffer shows
    // that live particles are not part of what is copied.
    auto* copy = Instantiate(system->gameObject())->GetComponent<ParticleSystem>();
    EXPECT_EQ(copy->particleCount(), 0);
    EXPECT_EQ(copy->maxParticles(), 50);
    EXPECT_EQ(copy->startColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(copy->emissionRate, 10.0f);
    EXPECT_TRUE(copy->isPlaying());
}

}  // namespace
