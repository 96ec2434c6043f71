#include "scene/CraftBuilder.h"

#include "audio/SoundSynth.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "player/CraftBank.h"
#include "player/CrashEffect.h"
#include "player/PickupFeedback.h"
#include "player/PlayerControl.h"
#include "player/ProtectionShield.h"
#include "scene/MeshFactory.h"

namespace Quillfen::Vorlane {
namespace {

using Engine::Vector2;
using Engine::Vector3;

Engine::GameObject* Part(Engine::Transform* parent, const char* name, const std::shared_ptr<Engine::Mesh>& mesh,
                         const std::shared_ptr<Engine::Material>& material, Vector3 position) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    go->AddComponent<Engine::MeshFilter>()->sharedMesh = mesh;
    go->AddComponent<Engine::MeshRenderer>()->sharedMaterial = material;
    return go;
}

// A small fighter, nose along +z, seen from behind and above: a white hull under a dark canopy, dark
// swept wings with glowing trailing edges, fins with beacons, and two engines glowing at the back.
// Its span is a little wider than the collision sphere, so a near miss never looks like a hit.
void BuildParts(Engine::Transform* parent, const TrackMaterials& m) {
    Part(parent, "Hull", MeshFactory::TaperedBox({0.44f, 0.26f}, {0.08f, 0.06f}, 1.6f, {0, -0.05f}), m.vehicle,
         {0, 0.02f, 0.05f});
    Part(parent, "Canopy", MeshFactory::TaperedBox({0.24f, 0.16f}, {0.05f, 0.03f}, 0.75f, {0, -0.06f}), m.canopy,
         {0, 0.17f, 0.12f});
    Part(parent, "Spine", MeshFactory::Box({0.04f, 0.02f, 0.5f}), m.thruster, {0, 0.13f, -0.45f});
    for (const float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        // Swept back: each wing's tip edge is shorter and set in towards the hull.
        Part(parent, left ? "WingL" : "WingR", MeshFactory::TaperedBox({0.48f, 0.05f}, {0.14f, 0.04f}, 0.72f, {-side * 0.17f, 0}),
             m.trim, {side * 0.38f, -0.04f, -0.28f});
        Part(parent, left ? "WingStripL" : "WingStripR", MeshFactory::Box({0.44f, 0.035f, 0.05f}), m.thruster,
             {side * 0.38f, -0.03f, -0.665f});
        Part(parent, left ? "FinL" : "FinR", MeshFactory::TaperedBox({0.04f, 0.3f}, {0.03f, 0.1f}, 0.34f, {0, -0.1f}), m.trim,
             {side * 0.6f, 0.1f, -0.5f});
        Part(parent, left ? "BeaconL" : "BeaconR", MeshFactory::Box({0.06f, 0.06f, 0.06f}), m.beacon,
             {side * 0.6f, 0.27f, -0.64f});
        Part(parent, left ? "EngineL" : "EngineR", MeshFactory::Disc(0.12f, 0.5f, 10), m.trim, {side * 0.17f, -0.02f, -0.62f});
        Part(parent, left ? "ExhaustL" : "ExhaustR", MeshFactory::Disc(0.09f, 0.04f, 10), m.thruster,
             {side * 0.17f, -0.02f, -0.88f});
    }
}

Engine::ParticleSystem* Burst(Engine::Transform* parent, const char* name, int capacity) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent);
    auto* particles = go->AddComponent<Engine::ParticleSystem>(capacity);
    particles->emissionRate = 0;  // only what is emitted on cue
    return particles;
}

void BuildCrashEffect(Engine::Transform* vehicle, PlayerControl* player, Engine::GameObject* model,
                      const TrackMaterials& materials) {
    Engine::GameObject* debris = Engine::GameObject::Create("Debris", vehicle);
    BuildParts(debris->transform(), materials);
    Engine::ParticleSystem* sparks = Burst(vehicle, "Sparks", 160);
    sparks->transform()->SetLocalPosition({0, 0.1f, 0.7f});  // where the nose meets what it hits
    sparks->startLifetime = 0.55f;
    sparks->startSpeed = 7;
    sparks->startSize = 0.14f;
    sparks->shapeRadius = 0.25f;
    auto* effect = vehicle->gameObject()->AddComponent<CrashEffect>();
    effect->player = player;
    effect->model = model;
    effect->debris = debris;
    effect->sparks = sparks;
    auto* knock = vehicle->gameObject()->AddComponent<Engine::AudioSource>();
    knock->clip = SoundSynth::Impact();
    knock->volume = 0.8f;
    effect->impactAudio = knock;
}

void BuildShield(Engine::Transform* vehicle, PlayerControl* player, const TrackMaterials& materials) {
    Engine::GameObject* shield = Engine::GameObject::Create("Shield", vehicle);
    // A flattened bubble hugging the craft; its parent breathes, so the bubble keeps its shape.
    Engine::GameObject* bubble = Part(shield->transform(), "Bubble", MeshFactory::Sphere(1, 8, 16), materials.shield, {0, 0.05f, -0.05f});
    bubble->transform()->SetLocalScale({0.95f, 0.5f, 1.15f});
    auto* protection = vehicle->gameObject()->AddComponent<ProtectionShield>();
    protection->player = player;
    protection->shield = shield;
    shield->SetActive(false);
}

}  // namespace

void CraftBuilder::Build(Engine::Transform* vehicle, PlayerControl* player, const TrackMaterials& materials) {
    Engine::GameObject* model = Engine::GameObject::Create("Model", vehicle);
    BuildParts(model->transform(), materials);
    model->AddComponent<CraftBank>()->player = player;
    BuildCrashEffect(vehicle, player, model, materials);
    BuildShield(vehicle, player, materials);
}

void CraftBuilder::BuildPickupFeedback(const TrackMaterials& materials) {
    Engine::GameObject* go = Engine::GameObject::Create("PickupFeedback");
    auto* feedback = go->AddComponent<PickupFeedback>();
    feedback->coinMesh = MeshFactory::Disc(0.55f, 0.15f, 16);
    feedback->gemMesh = MeshFactory::Octahedron(0.6f);
    feedback->coinMaterial = materials.coinPop;
    feedback->gemMaterial = materials.gemPop;
    // Coins come about a fifth of a second apart at full speed: four pops are never all in the air.
    for (const char* name : {"Pop1", "Pop2", "Pop3", "Pop4"})
        feedback->pops.push_back(Part(go->transform(), name, feedback->coinMesh, materials.coinPop, {})->transform());
    Engine::ParticleSystem* sparkle = Burst(go->transform(), "Sparkle", 120);
    sparkle->simulationSpace = Engine::ParticleSystem::SimulationSpace::World;
    sparkle->startLifetime = 0.45f;
    sparkle->startSpeed = 3.5f;
    sparkle->startSize = 0.13f;
    sparkle->shapeRadius = 0.3f;
    feedback->sparkle = sparkle;
    auto* audio = go->AddComponent<Engine::AudioSource>();
    feedback->audioOut = audio;
    feedback->coinClip = SoundSynth::Coin();
    feedback->gemClip = SoundSynth::Gem();
}

}  // namespace Quillfen::Vorlane
