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
    // The first colours are what the menus show before a run paints them from the palette; the menus
    // dim what lies behind them, so the idle tunnel starts bright.
    m.wall = Make("TunnelWall", BENT_SHADER, {0.36f, 0.26f, 0.80f}, 0.25f);
    m.ribs = Make("TunnelRibs", BENT_SHADER, {0.62f, 0.52f, 1.0f}, 0.8f);
    m.obstacle = Make("Obstacle", BENT_SHADER, {0.95f, 0.55f, 0.15f}, 0.3f);
    m.mover = Make("ObstacleMoving", BENT_SHADER, {1.0f, 0.35f, 0.25f}, 0.8f);
    m.gate = Make("SectionGate", BENT_SHADER, {0.7f, 0.95f, 1.0f, 0.55f}, 1.5f);
    m.finish = Make("FinishGate", BENT_SHADER, {1.0f, 0.95f, 0.4f, 0.7f}, 2.0f);
    m.coin = Make("Coin", BENT_SHADER, {1.0f, 0.8f, 0.2f}, 1.2f);
    m.gem = Make("Gem", BENT_SHADER, {0.3f, 0.9f, 1.0f}, 1.6f);
    // Followers are bent by their own code, so the shader must not bend them again.
    m.decor = Make("Decor", PLAIN_SHADER, {0.5f, 0.4f, 0.9f}, 1.0f);
    m.sparks = Make("Sparks", PARTICLE_SHADER, {1.0f, 0.9f, 0.6f, 0.8f}, 2.0f);
    m.vehicle = Make("Vehicle", PLAIN_SHADER, {0.92f, 0.94f, 0.98f}, 0.1f);
    m.trim = Make("VehicleTrim", PLAIN_SHADER, {0.15f, 0.16f, 0.21f}, 0.0f);
    m.canopy = Make("VehicleCanopy", PLAIN_SHADER, {0.10f, 0.22f, 0.42f}, 0.5f);
    // Glowing, but not so much that the colour burns out to white.
    m.thruster = Make("VehicleThruster", PLAIN_SHADER, {0.2f, 0.85f, 1.0f}, 0.7f);
    m.beacon = Make("VehicleBeacon", PLAIN_SHADER, {1.0f, 0.25f, 0.45f}, 0.8f);
    m.shield = Make("VehicleShield", PLAIN_SHADER, {0.15f, 0.75f, 1.0f, 0.14f}, 0.3f);
    m.shield->SetFloat("_Rim", 3.0f);  // brightest and least see-through at its edge
    m.coinPop = Make("CoinPop", PLAIN_SHADER, m.coin->color(), 1.2f);
    m.gemPop = Make("GemPop", PLAIN_SHADER, m.gem->color(), 1.6f);
    return m;
}

}  // namespace Quillfen::Vorlane
