#include "scene/PlayerRig.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Sprite.h"
#include "player/PlayerControl.h"
#include "scene/MeshFactory.h"
#include "scene/SceneSprites.h"
#include "scene/TrackLayout.h"
#include "world/CameraLookAhead.h"
#include "world/CameraShake.h"

namespace Quillfen::Vorlane {
namespace {

void ModelPart(Engine::Transform* parent, const char* name, const std::shared_ptr<Engine::Mesh>& mesh,
               const std::shared_ptr<Engine::Material>& material, Engine::Vector3 position, Engine::Vector3 euler = {}) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles(euler);
    go->AddComponent<Engine::MeshFilter>()->sharedMesh = mesh;
    go->AddComponent<Engine::MeshRenderer>()->sharedMaterial = material;
}

// A small dart, nose along +z, narrower than the collision sphere is wide: what the player sees
// never reaches further than what collides.
void BuildModel(Engine::Transform* vehicle, const TrackMaterials& materials) {
    Engine::GameObject* model = Engine::GameObject::Create("Model", vehicle);
    Engine::Transform* m = model->transform();
    // The ramp lies on its back so that its slope becomes the nose.
    ModelPart(m, "Body", MeshFactory::Wedge(0.7f, 0.35f, 1.0f), materials.vehicle, {0, -0.15f, 0}, {0, 180, 0});
    ModelPart(m, "Wings", MeshFactory::Box({0.95f, 0.06f, 0.35f}), materials.vehicle, {0, -0.1f, -0.25f});
    ModelPart(m, "Thruster", MeshFactory::Box({0.3f, 0.18f, 0.1f}), materials.thruster, {0, 0, -0.52f});
}

void BuildCelebration(Engine::Transform* vehicle, PlayerControl* player) {
    Engine::GameObject* go = Engine::GameObject::Create("Celebration", vehicle);
    go->transform()->SetLocalPosition({0, 1.5f, 4});
    auto* particles = go->AddComponent<Engine::ParticleSystem>(200);
    particles->emissionRate = 80;
    particles->startLifetime = 1.5f;
    particles->startSpeed = 6;
    particles->startSize = 0.2f;
    particles->shapeRadius = 0.5f;
    particles->startColor = {1, 0.85f, 0.3f, 1};
    go->SetActive(false);
    player->particleCelebration = go;
}

void BuildCamera(Engine::Transform* vehicle) {
    Engine::GameObject* rig = Engine::GameObject::Create("CameraRig", vehicle);
    // Behind the vehicle and towards the axis inside the tube (away from it outside): the vehicle
    // shows in the lower part of the view either way.
    rig->transform()->SetLocalPosition({0, 3.2f, -9});
    Engine::GameObject* go = Engine::GameObject::Create("MainCamera", rig->transform());
    go->tag = "MainCamera";
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->fieldOfView = 65;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 600;  // a little beyond the scroller's tunnel length
    camera->backgroundColor = {0.01f, 0.01f, 0.03f, 1};
    go->AddComponent<CameraLookAhead>()->lookatDist = 20;
    go->AddComponent<CameraShake>()->shakeDecay = 2;
}

}  // namespace

PlayerControl* PlayerRig::Build(const TrackMaterials& materials) {
    Engine::GameObject* root = Engine::GameObject::Create("PlayerRoot");
    Engine::GameObject* vehicle = Engine::GameObject::Create("Player", root->transform());
    vehicle->transform()->SetLocalPosition({0, -TrackLayout::VEHICLE_RADIUS, 0});
    auto* player = vehicle->AddComponent<PlayerControl>();
    // The shipped controller keeps its defaults: 60 units per second at full build-up, 80 degrees
    // per second of steering, five seconds of build-up per unit, a half-unit collision sphere.
    player->accelerometerSensitivity = 8;
    player->accelerometerSprite = SceneSprites::Get("ControlTilt");
    player->touchSprite = SceneSprites::Get("ControlTouch");
    BuildModel(vehicle->transform(), materials);
    BuildCelebration(vehicle->transform(), player);
    BuildCamera(vehicle->transform());
    return player;
}

}  // namespace Quillfen::Vorlane
