#include "scene/TrackMaterials.h"

namespace Quillfen::Vorlane {
namespace {

std::shared_ptr<Engine::Material> Make(const char* name, const char* shader, Engine::Color color, float glow) {
    auto material = std::make_shared<Engine::Material>(name, shader, color);
    material->SetFloat("_Glow", glow);
    return material;
}

}  // namespace

TrackMaterials TrackMaterials::Create() {
    TrackMaterials m;
    // The first colours are what the menus show before a run paints them from the palette.
    m.wall = Make("TunnelWall", BENT_SHADER, {0.16f, 0.10f, 0.34f}, 0.1f);
    m.ribs = Make("TunnelRibs", BENT_SHADER, {0.36f, 0.24f, 0.62f}, 0.6f);
    m.obstacle = Make("Obstacle", BENT_SHADER, {0.95f, 0.55f, 0.15f}, 0.3f);
    m.mover = Make("ObstacleMoving", BENT_SHADER, {1.0f, 0.35f, 0.25f}, 0.8f);
    m.gate = Make("SectionGate", BENT_SHADER, {0.7f, 0.95f, 1.0f, 0.55f}, 1.5f);
    m.finish = Make("FinishGate", BENT_SHADER, {1.0f, 0.95f, 0.4f, 0.7f}, 2.0f);
    m.coin = Make("Coin", BENT_SHADER, {1.0f, 0.8f, 0.2f}, 1.2f);
    m.gem = Make("Gem", BENT_SHADER, {0.3f, 0.9f, 1.0f}, 1.6f);
    // Followers are bent by their own code, so the shader must not bend them again.
    m.decor = Make("Decor", PLAIN_SHADER, {0.5f, 0.4f, 0.9f}, 1.0f);
    m.sparks = Make("Sparks", PARTICLE_SHADER, {1.0f, 0.9f, 0.6f, 0.8f}, 2.0f);
    m.vehicle = Make("Vehicle", PLAIN_SHADER, {0.92f, 0.94f, 0.98f}, 0.0f);
    m.thruster = Make("VehicleThruster", PLAIN_SHADER, {0.3f, 0.8f, 1.0f}, 2.5f);
    return m;
}

}  // namespace Quillfen::Vorlane
