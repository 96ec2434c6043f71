#include "scene/PlayerRig.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Sprite.h"
#include "player/PlayerControl.h"
#include "scene/CraftBuilder.h"
#include "scene/SceneSprites.h"
#include "scene/TrackLayout.h"
#include "world/CameraLookAhead.h"
#include "world/CameraShake.h"

namespace Quillfen::Vorlane {
namespace {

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
    // The fog is complete by then (see the renderer), so the far tunnel is left to the sky; drawing
    // the scroller's whole tunnel length would cost a third more geometry for nothing seen.
    camera->farClipPlane = 320;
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
    CraftBuilder::Build(vehicle->transform(), player, materials);
    BuildCelebration(vehicle->transform(), player);
    BuildCamera(vehicle->transform());
    return player;
}

}  // namespace Quillfen::Vorlane
