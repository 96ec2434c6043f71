#include "scene/BlockBuilder.h"

#include "platform/io/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scene/MeshFactory.h"
#include "scene/TrackLayout.h"
#include "world/LevelBlock.h"

#include <cmath>

namespace Quillfen::Vorlane {
namespace {

// Obstacles reach a little into the wall so that no seam shows where a flat face meets the curve.
constexpr float kSunk = 0.3f;

}  // namespace

BlockBuilder::BlockBuilder(std::string name, float length, TrackSide side, const TrackMaterials& materials,
                           Engine::Transform* parent)
    : name_(std::move(name)), length_(length), side_(side), materials_(materials) {
    root_ = Engine::GameObject::Create(name_, parent);
    block_ = root_->AddComponent<LevelBlock>();
    block_->length = length;
    const float wall = WallRadius();
    const float t = TrackLayout::WALL_THICKNESS;
    const auto tube = side == TrackSide::Inside
                          ? MeshFactory::Tube(wall, wall + t, length, TrackLayout::TUBE_SIDES, TrackLayout::RING_SPACING)
                          : MeshFactory::Tube(wall - t, wall, length, TrackLayout::TUBE_SIDES, TrackLayout::RING_SPACING);
    Part("Wall", tube, materials_.wall, root_->transform());
}

float BlockBuilder::WallRadius() const {
    return side_ == TrackSide::Inside ? TrackLayout::INSIDE_WALL : TrackLayout::OUTSIDE_WALL;
}

float BlockBuilder::BandNear() const {
    return side_ == TrackSide::Inside ? TrackLayout::INSIDE_BLOCK_TOP : TrackLayout::OUTSIDE_WALL - kSunk;
}

float BlockBuilder::BandFar() const {
    return side_ == TrackSide::Inside ? TrackLayout::INSIDE_WALL + kSunk : TrackLayout::OUTSIDE_BLOCK_TOP;
}

Engine::GameObject* BlockBuilder::Part(const std::string& name, const std::shared_ptr<Engine::Mesh>& mesh,
                                       const std::shared_ptr<Engine::Material>& material, Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent);
    go->AddComponent<Engine::MeshFilter>()->sharedMesh = mesh;
    go->AddComponent<Engine::MeshRenderer>()->sharedMaterial = material;
    return go;
}

Engine::GameObject* BlockBuilder::Solid(const std::string& name, const std::shared_ptr<Engine::Mesh>& mesh,
                                        const std::shared_ptr<Engine::Material>& material, Engine::Transform* parent,
                                        bool box) {
    Engine::GameObject* go = Part(name + std::to_string(++parts_), mesh, material, parent);
    if (box)
        go->AddComponent<Engine::BoxCollider>(mesh->bounds.size(), mesh->bounds.center);
    else
        go->AddComponent<Engine::MeshCollider>(mesh);
    return go;
}

// A part sticking out of the block would lengthen the block that CalcBounds measures.
void BlockBuilder::CheckInside(float z, float depth, const char* what) const {
    if (z - depth * 0.5f < 0 || z + depth * 0.5f > length_)
        Engine::Log::Error("Block \"{}\": the {} at z = {} reaches outside the block's length {}", name_, what, z, length_);
}

Engine::GameObject* BlockBuilder::Pillar(float angle, float z, float width, float depth) {
    CheckInside(z, depth, "pillar");
    const float near = BandNear(), far = BandFar();
    Engine::GameObject* go =
        Solid("Pillar", MeshFactory::Box({width, far - near, depth}), materials_.obstacle, root_->transform(), true);
    go->transform()->SetLocalPosition(TrackLayout::Polar(angle, (near + far) * 0.5f, z));
    go->transform()->SetLocalEulerAngles({0, 0, angle});
    return go;
}

Engine::GameObject* BlockBuilder::Ring(float fromDeg, float toDeg, float z, float depth) {
    CheckInside(z, depth, "ring");
    Engine::GameObject* go = Solid("Ring", MeshFactory::RingSegment(BandNear(), BandFar(), fromDeg, toDeg, depth),
                                   materials_.obstacle, root_->transform(), false);
    go->transform()->SetLocalPosition({0, 0, z});
    return go;
}

Engine::GameObject* BlockBuilder::Ramp(float angle, float z, float width, float depth) {
    CheckInside(z, depth, "ramp");
    const float height = BandFar() - BandNear();
    Engine::GameObject* go =
        Solid("Ramp", MeshFactory::Wedge(width, height, depth), materials_.obstacle, root_->transform(), false);
    // The wedge rises along its local y: towards the axis inside the tube, away from it outside.
    if (side_ == TrackSide::Inside) {
        go->transform()->SetLocalPosition(TrackLayout::Polar(angle, BandFar(), z));
        go->transform()->SetLocalEulerAngles({0, 0, angle});
    } else {
        go->transform()->SetLocalPosition(TrackLayout::Polar(angle, BandNear(), z));
        go->transform()->SetLocalEulerAngles({0, 0, angle + 180});
    }
    return go;
}

Engine::GameObject* BlockBuilder::Bar(float angle, float distance, float z, float thickness) {
    CheckInside(z, thickness, "bar");
    if (side_ != TrackSide::Inside) Engine::Log::Error("Block \"{}\": a bar across the tube needs an inside block", name_);
    // Long enough to end inside the wall at both ends.
    const float wall = WallRadius() + kSunk;
    const float span = 2 * std::sqrt(std::max(wall * wall - distance * distance, 1.0f));
    Engine::GameObject* go = Solid("Bar", MeshFactory::Box({span, thickness, thickness}), materials_.obstacle,
                                   root_->transform(), true);
    go->transform()->SetLocalPosition(TrackLayout::Polar(angle, distance, z));
    go->transform()->SetLocalEulerAngles({0, 0, angle});
    return go;
}

void BlockBuilder::Rib(float z) {
    CheckInside(z, 0.8f, "rib");
    const float wall = WallRadius();
    const auto mesh = side_ == TrackSide::Inside ? MeshFactory::RingSegment(wall - 0.35f, wall, 0, 360, 0.8f)
                                                 : MeshFactory::RingSegment(wall, wall + 0.3f, 0, 360, 0.8f);
    Part("Rib", mesh, materials_.ribs, root_->transform())->transform()->SetLocalPosition({0, 0, z});
}

}  // namespace Quillfen::Vorlane
