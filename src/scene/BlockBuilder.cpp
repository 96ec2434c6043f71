/*
 * Assembles one block template as a tree of game objects. The constructor makes the root with its
 * LevelBlock and, unless the block is open, the tube; later calls hang further pieces under that
 * root. Obstacles go through Solid, which adds a collider to what Part draws, while coins and gems
 * go through Collectable and the two kinds of gate through Gate. The block's side selects the wall
 * radius and the band from BandNear to BandFar, which gives pillars, rings, ramps and sliding
 * slabs their height. Pieces depend on each other only through the root and the counter behind
 * their names.
 */
#include "scene/BlockBuilder.h"

#include "platform/io/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "scene/LevelModeOnly.h"
#include "scene/MeshFactory.h"
#include "scene/Pickup.h"
#include "scene/TrackLayout.h"
#include "world/GameLayers.h"
#include "world/LevelBlock.h"
#include "world/LevelEnd.h"
#include "world/ObstacleMoveToPosition.h"
#include "world/ParticleTurbulence.h"
#include "world/PositionInTunnel.h"
#include "world/Rotator.h"
#include "world/SectionBreak.h"
#include "world/SwitchInsideOutside.h"

#include <cmath>

namespace Quillfen::Vorlane {
namespace {

// Obstacles reach a little into the wall so that no seam shows where a flat face meets the curve.
constexpr float kSunk = 0.3f;
// Spinner blades: the longest arm that still turns clear of the wall (inside) or of the tube (outside).
constexpr float kInsideArm = 2.2f;
constexpr float kOutsideArm = 1.8f;
constexpr float kBladeThickness = 0.7f;
constexpr float kGateDepth = 0.6f;

}  // namespace

// The builder keeps a reference to `materials`, not a copy, so they must outlive it. The objects
// it creates belong to the tree under `parent` and are not removed with the builder.
BlockBuilder::BlockBuilder(std::string name, float length, TrackSide side, const TrackMaterials& materials,
                           Engine::Transform* parent, bool walled)
    : name_(std::move(name)), length_(length), side_(side), materials_(materials) {
    // Uses name_ because the parameter's text has already been moved into it.
    root_ = Engine::GameObject::Create(name_, parent);
    block_ = root_->AddComponent<LevelBlock>();
    block_->length = length;
    if (!walled) return;
    const float wall = WallRadius();
    const float t = TrackLayout::WALL_THICKNESS;
    // The thickness is added on the side away from the vehicle: outwards from the inside wall,
    // inwards from the outside wall. The surface the vehicle sees thus lies exactly at WallRadius,
    // from which the ribs and the sunk ends of obstacles are measured.
    const auto tube = side == TrackSide::Inside
                          ? MeshFactory::Tube(wall, wall + t, length, TrackLayout::TUBE_SIDES, TrackLayout::RING_SPACING)
                          : MeshFactory::Tube(wall - t, wall, length, TrackLayout::TUBE_SIDES, TrackLayout::RING_SPACING);
    Part("Wall", tube, materials_.wall, root_->transform());
}

float BlockBuilder::WallRadius() const {
    return side_ == TrackSide::Inside ? TrackLayout::INSIDE_WALL : TrackLayout::OUTSIDE_WALL;
}

// Near and far are measured from the axis, not from the wall. Inside, near is an obstacle's free
// end and far its foot in the wall; outside, near is the foot and far the free end. So far - near
// is the height on both sides.
float BlockBuilder::BandNear() const {
    return side_ == TrackSide::Inside ? TrackLayout::INSIDE_BLOCK_TOP : TrackLayout::OUTSIDE_WALL - kSunk;
}

float BlockBuilder::BandFar() const {
    return side_ == TrackSide::Inside ? TrackLayout::INSIDE_WALL + kSunk : TrackLayout::OUTSIDE_BLOCK_TOP;
}

// Adds no collider, which is why the tube and the decorations call it directly. The mesh and
// material are shared, so a change to either shows on every part that uses it.
Engine::GameObject* BlockBuilder::Part(const std::string& name, const std::shared_ptr<Engine::Mesh>& mesh,
                                       const std::shared_ptr<Engine::Material>& material, Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent);
    go->AddComponent<Engine::MeshFilter>()->sharedMesh = mesh;
    go->AddComponent<Engine::MeshRenderer>()->sharedMaterial = material;
    return go;
}

// One counter numbers the parts of a block whatever their kind: a first pillar is "Pillar1" and a
// ring after it "Ring2". Names therefore depend on the order of the calls.
Engine::GameObject* BlockBuilder::Solid(const std::string& name, const std::shared_ptr<Engine::Mesh>& mesh,
                                        const std::shared_ptr<Engine::Material>& material, Engine::Transform* parent,
                                        bool box) {
    Engine::GameObject* go = Part(name + std::to_string(++parts_), mesh, material, parent);
    // The bounds of a box mesh are its exact shape, so the cheaper box collider loses nothing. For
    // a ring or a wedge they would also take in empty space, so those collide with the drawn mesh
    // itself.
    if (box)
        go->AddComponent<Engine::BoxCollider>(mesh->bounds.size(), mesh->bounds.center);
    else
        go->AddComponent<Engine::MeshCollider>(mesh);
    return go;
}

// A part sticking out of the block would lengthen the block that CalcBounds measures.
void BlockBuilder::CheckInside(float z, float depth, const char* what) const {
    // `z` is the middle of the piece, so half its depth counts each way: a pillar 2 deep in a
    // block 40 long fits from z = 1 to z = 39, both included. A piece that fails is only logged;
    // the caller still builds it.
    if (z - depth * 0.5f < 0 || z + depth * 0.5f > length_)
        Engine::Log::Error("Block \"{}\": the {} at z = {} reaches outside the block's length {}", name_, what, z, length_);
}

Engine::GameObject* BlockBuilder::Pillar(float angle, float z, float width, float depth) {
    CheckInside(z, depth, "pillar");
    const float near = BandNear(), far = BandFar();
    Engine::GameObject* go =
        Solid("Pillar", MeshFactory::Box({width, far - near, depth}), materials_.obstacle, root_->transform(), true);
    // Placed by its middle: if the band ran from 4 to 10, the box would be 6 high and sit at
    // radius 7, filling the band exactly.
    go->transform()->SetLocalPosition(TrackLayout::Polar(angle, (near + far) * 0.5f, z));
    // Turns the box's height, its local y, onto the radius. A box is the same either way up, so it
    // needs no extra half turn outside, as the ramp does.
    go->transform()->SetLocalEulerAngles({0, 0, angle});
    return go;
}

Engine::GameObject* BlockBuilder::Ring(float fromDeg, float toDeg, float z, float depth) {
    CheckInside(z, depth, "ring");
    Engine::GameObject* go = Solid("Ring", MeshFactory::RingSegment(BandNear(), BandFar(), fromDeg, toDeg, depth),
                                   materials_.obstacle, root_->transform(), false);
    // The mesh already holds the angles and radii around the axis, so the object only moves along
    // z; turning it as well would count the angles twice.
    go->transform()->SetLocalPosition({0, 0, z});
    return go;
}

Engine::GameObject* BlockBuilder::Ramp(float angle, float z, float width, float depth) {
    CheckInside(z, depth, "ramp");
    // The ramp is placed by its foot and not by its middle, so each side uses the end of the band
    // that is sunk in the wall: BandFar inside, BandNear outside.
    const float height = BandFar() - BandNear();
    Engine::GameObject* go =
        Solid("Ramp", MeshFactory::Wedge(width, height, depth), materials_.obstacle, root_->transform(), false);
    // The wedge rises along its local y: towards the axis inside the tube, away from it outside.
    if (side_ == TrackSide::Inside) {
        go->transform()->SetLocalPosition(TrackLayout::Polar(angle, BandFar(), z));
        go->transform()->SetLocalEulerAngles({0, 0, angle});
    } else {
        go->transform()->SetLocalPosition(TrackLayout::Polar(angle, BandNear(), z));
        // At `angle` the local y points to the axis, so half a turn more makes the ramp rise
        // outwards: angle 30 gives a turn of 210.
        go->transform()->SetLocalEulerAngles({0, 0, angle + 180});
    }
    return go;
}

Engine::GameObject* BlockBuilder::Bar(float angle, float distance, float z, float thickness) {
    CheckInside(z, thickness, "bar");
    if (side_ != TrackSide::Inside) Engine::Log::Error("Block \"{}\": a bar across the tube needs an inside block", name_);
    // Long enough to end inside the wall at both ends.
    const float wall = WallRadius() + kSunk;
    // Half the chord at `distance` from the axis, doubled: a wall of 10 and a distance of 6 give
    // sqrt(100 - 36) = 8, so a span of 16. The lower limit of 1 keeps the root real when
    // `distance` reaches or passes the wall; the bar is then 2 long.
    const float span = 2 * std::sqrt(std::max(wall * wall - distance * distance, 1.0f));
    Engine::GameObject* go = Solid("Bar", MeshFactory::Box({span, thickness, thickness}), materials_.obstacle,
                                   root_->transform(), true);
    go->transform()->SetLocalPosition(TrackLayout::Polar(angle, distance, z));
    go->transform()->SetLocalEulerAngles({0, 0, angle});
    return go;
}

Engine::GameObject* BlockBuilder::Spinner(float angle, float z, float degreesPerSecond) {
    // The depth of 1 is that of the hub, the deepest part. Turning about z never changes how far
    // the blade reaches along the tube, so one check covers the whole turn.
    CheckInside(z, 1, "spinner");
    const float arm = side_ == TrackSide::Inside ? kInsideArm : kOutsideArm;
    Engine::GameObject* pivot = Engine::GameObject::Create("Spinner" + std::to_string(++parts_), root_->transform());
    // Only the pivot is placed and turned; blade and hub stay at its origin, so they spin about a
    // point on the vehicle's circle and not about the tube's axis.
    pivot->transform()->SetLocalPosition(TrackLayout::Polar(angle, TrackLayout::VEHICLE_RADIUS, z));
    pivot->transform()->SetLocalEulerAngles({0, 0, angle});
    auto* rotator = pivot->AddComponent<Quillfen::Rotator>();
    rotator->speed = degreesPerSecond;
    rotator->axis = {0, 0, 1};
    Solid("Blade", MeshFactory::Box({2 * arm, kBladeThickness, 0.9f}), materials_.mover, pivot->transform(), true);
    // Slightly deeper than the blade (1.0 against 0.9) and thicker (1.1 against 0.7), so its faces
    // stand clear of the blade's and the two never share a plane.
    Solid("Hub", MeshFactory::Box({1.1f, 1.1f, 1.0f}), materials_.mover, pivot->transform(), true);
    return pivot;
}

Engine::GameObject* BlockBuilder::Pendulum(std::span<const float> angles, float z, float amplitude,
                                           float radiansPerSecond, float width) {
    CheckInside(z, 1.2f, "pendulum");
    Engine::GameObject* pivot = Engine::GameObject::Create("Pendulum" + std::to_string(++parts_), root_->transform());
    // The pivot lies on the axis, so swinging it carries the arms around the tube at a constant
    // radius and they stay within the band.
    pivot->transform()->SetLocalPosition({0, 0, z});
    auto* rotator = pivot->AddComponent<Quillfen::Rotator>();
    // The speed is in radians per second here, whereas Spinner gives the same field degrees per
    // second.
    rotator->speed = radiansPerSecond;
    rotator->rotateRightLeftAngle = amplitude;
    const float near = BandNear(), far = BandFar();
    // Every angle gets its own arm under the one pivot, which keeps them in step. An empty list
    // leaves a pivot with nothing to hit.
    for (const float angle : angles) {
        Engine::GameObject* arm =
            Solid("Arm", MeshFactory::Box({width, far - near, 1.2f}), materials_.mover, pivot->transform(), true);
        // Gives no z, since the pivot already stands at the pendulum's z.
        arm->transform()->SetLocalPosition(TrackLayout::Polar(angle, (near + far) * 0.5f));
        arm->transform()->SetLocalEulerAngles({0, 0, angle});
    }
    return pivot;
}

Engine::GameObject* BlockBuilder::Slider(float fromDeg, float toDeg, float z, float width, float speed, float backSpeed) {
    CheckInside(z, 2, "slider");
    const float near = BandNear(), far = BandFar(), mid = (near + far) * 0.5f;
    Engine::GameObject* go =
        Solid("Slider", MeshFactory::Box({width, far - near, 2}), materials_.mover, root_->transform(), true);
    // Square to the chord it slides along.
    go->transform()->SetLocalEulerAngles({0, 0, (fromDeg + toDeg) * 0.5f});
    go->transform()->SetLocalPosition(TrackLayout::Polar(fromDeg, mid, z));
    auto* mover = go->AddComponent<ObstacleMoveToPosition>();
    mover->movingSpeed = speed;
    mover->backSpeed = backSpeed;
    mover->startPos = TrackLayout::Polar(fromDeg, mid);
    mover->endPos = TrackLayout::Polar(toDeg, mid);
    return go;
}

Engine::GameObject* BlockBuilder::Piston(float angle, float z, float width, float speed) {
    CheckInside(z, 2, "piston");
    const float near = BandNear(), far = BandFar(), height = far - near;
    // Drawn back it hides behind the wall (inside) or within the tube (outside).
    const float out = (near + far) * 0.5f;
    // Puts the slab's tip level with the wall's surface. Take an inside band from 4 to 10.3 with
    // the wall at 10: the height is 6.3 and the middle goes to 10.3 + 3.15 - 0.3 = 13.15, so the
    // tip is at 10. Outside, the same sum is mirrored.
    const float in = side_ == TrackSide::Inside ? far + height * 0.5f - kSunk : near - height * 0.5f + kSunk;
    Engine::GameObject* go =
        Solid("Piston", MeshFactory::Box({width, height, 2}), materials_.mover, root_->transform(), true);
    go->transform()->SetLocalEulerAngles({0, 0, angle});
    // Starts drawn back, at the mover's start position, so the way is open until the piston moves.
    go->transform()->SetLocalPosition(TrackLayout::Polar(angle, in, z));
    auto* mover = go->AddComponent<ObstacleMoveToPosition>();
    mover->movingSpeed = speed;
    mover->startPos = TrackLayout::Polar(angle, in);
    mover->endPos = TrackLayout::Polar(angle, out);
    return go;
}

Engine::GameObject* BlockBuilder::Slab(float angleA, float angleB, float z, float width) {
    CheckInside(z, 1.5f, "slab");
    const float near = BandNear(), far = BandFar(), mid = (near + far) * 0.5f;
    Engine::GameObject* pivot = Engine::GameObject::Create("SlabPivot" + std::to_string(++parts_), root_->transform());
    pivot->transform()->SetLocalPosition({0, 0, z});
    // The front end plays the shudder while the slab switches its animator on.
    auto* animator = pivot->AddComponent<Engine::Animator>();
    animator->AddState("Shudder");
    Engine::GameObject* slab =
        Solid("Slab", MeshFactory::Box({width, far - near, 1.5f}), materials_.mover, pivot->transform(), true);
    // Placed at angleB, the mover's end pose, unlike Slider and Piston, which are placed at their
    // start. Position and turn are given in pairs below so that the slab stands along the radius
    // at either angle.
    slab->transform()->SetLocalPosition(TrackLayout::Polar(angleB, mid));
    slab->transform()->SetLocalEulerAngles({0, 0, angleB});
    auto* mover = slab->AddComponent<ObstacleMoveToPosition>();
    mover->isSlabVibrationMoving = true;
    mover->startPos = TrackLayout::Polar(angleA, mid);
    mover->endPos = TrackLayout::Polar(angleB, mid);
    mover->startSlabRot = {0, 0, angleA};
    mover->endSlabRot = {0, 0, angleB};
    // Returns the slab that carries the mover, not the pivot with the animator; Spinner and
    // Pendulum return their pivot.
    return slab;
}

Engine::GameObject* BlockBuilder::Collectable(const char* name, float angle, float z,
                                              const std::shared_ptr<Engine::Mesh>& mesh,
                                              const std::shared_ptr<Engine::Material>& material, Engine::Vector3 box) {
    CheckInside(z, box.z, name);
    Engine::GameObject* go = Part(name, mesh, material, root_->transform());
    go->layer = GameLayers::INTERACTABLE;
    go->transform()->SetLocalPosition(TrackLayout::Polar(angle, TrackLayout::VEHICLE_RADIUS, z));
    go->transform()->SetLocalEulerAngles({0, 0, angle});
    // The box comes from the caller and not from the mesh, so the reach of a pickup can be tuned
    // apart from its look: a coin's flat disc gets a cube of 1.1.
    go->AddComponent<Engine::BoxCollider>(box);
    // Turning about the radial axis, so it keeps its place and its depth along the tube.
    auto* spin = go->AddComponent<Quillfen::Rotator>();
    spin->speed = 180;
    spin->axis = {0, 1, 0};
    return go;
}

void BlockBuilder::Coins(float angle, float z0, float z1, int count) {
    // One mesh for the row: the pool widens and the renderer uploads it once.
    const auto disc = MeshFactory::Disc(0.55f, 0.15f, 16);
    for (int i = 0; i < count; ++i) {
        // Spreads the coins evenly with one on each end: 5 coins from 10 to 30 stand at 10, 15,
        // 20, 25 and 30. A single coin goes to z0, which avoids dividing by zero, and a count of 0
        // or less places none.
        const float z = count > 1 ? z0 + (z1 - z0) * static_cast<float>(i) / static_cast<float>(count - 1) : z0;
        Engine::GameObject* coin =
            Collectable("Coin", angle, z, disc, materials_.coin, {1.1f, 1.1f, 1.1f});
        coin->AddComponent<Pickup>()->type = CoinsType::Coins;
    }
}

void BlockBuilder::Gem(float angle, float z) {
    Engine::GameObject* gem = Collectable("Gem", angle, z, MeshFactory::Octahedron(0.6f), materials_.gem, {1.2f, 1.2f, 1.2f});
    gem->AddComponent<Pickup>()->type = CoinsType::Gems;
}

void BlockBuilder::Switch() {
    // Sits on the root, not on a gate, because it concerns the block as a whole; calling Switch
    // twice would add a second one.
    auto* change = root_->AddComponent<SwitchInsideOutside>();
    change->insideTunnel = side_ == TrackSide::Inside;
    change->playerRadius = TrackLayout::VEHICLE_RADIUS;
}

Engine::GameObject* BlockBuilder::Gate(const char* name, float z, const std::shared_ptr<Engine::Material>& material) {
    CheckInside(z, kGateDepth, name);
    // The same full ring is drawn and collided with, so a change to the gate's shape keeps both in
    // step.
    const auto mesh = MeshFactory::RingSegment(TrackLayout::GATE_INNER, TrackLayout::GATE_OUTER, 0, 360, kGateDepth);
    Engine::GameObject* go = Part(name, mesh, material, root_->transform());
    go->layer = GameLayers::INTERACTABLE;
    go->transform()->SetLocalPosition({0, 0, z});
    go->AddComponent<Engine::MeshCollider>(mesh);
    return go;
}

void BlockBuilder::Break(float z, float increaseFactor, std::string messageKey) {
    auto* gate = Gate("SectionBreak", z, materials_.gate)->AddComponent<SectionBreak>();
    // With the default of 1 the multiplication leaves the speed factor as it was, and the gate
    // only ends the section.
    gate->increaseFactor = increaseFactor;
    gate->message_key = std::move(messageKey);
}

void BlockBuilder::Finish(float z) {
    Engine::GameObject* gate = Gate("LevelEnd", z, materials_.finish);
    gate->AddComponent<LevelEnd>();
    // Attached to the gate and not to the root, so that only the finish line depends on the mode
    // and the rest of the block stays.
    gate->AddComponent<LevelModeOnly>();
}

void BlockBuilder::Orb(float z) {
    CheckInside(z, 2.4f, "orb");
    if (side_ != TrackSide::Inside) Engine::Log::Error("Block \"{}\": an orb on the axis needs an inside block", name_);
    Engine::GameObject* orb = Part("Orb", MeshFactory::Octahedron(1.2f), materials_.decor, root_->transform());
    orb->transform()->SetLocalPosition({0, 0, z});
    orb->AddComponent<PositionInTunnel>()->freezLocalZ = true;
}

void BlockBuilder::Sparks(float z) {
    // A depth of 0 checks only the cloud's centre; the sparks themselves may drift past the
    // block's ends.
    CheckInside(z, 0, "sparks");
    Engine::GameObject* go = Engine::GameObject::Create("Sparks", root_->transform());
    go->transform()->SetLocalPosition({0, 0, z});
    auto* particles = go->AddComponent<Engine::ParticleSystem>(160);
    particles->emissionRate = 40;
    particles->startLifetime = 3;
    particles->startSpeed = 1.5f;
    particles->startSize = 0.25f;
    // Only the colour of the sparks material is used, but it is read through the pointer, so that
    // material must be set before this call.
    particles->startColor = materials_.sparks->color();
    // Inside, a cloud around the axis; outside, a wide one around the tube.
    particles->shapeRadius = side_ == TrackSide::Inside ? 4.0f : 11.0f;
    auto* turbulence = go->AddComponent<Quillfen::ParticleTurbulence>();
    turbulence->frequency = 0.3f;
    turbulence->amplitude = 6;
    go->AddComponent<PositionInTunnel>()->freezLocalZ = true;
}

void BlockBuilder::Rib(float z) {
    CheckInside(z, 0.8f, "rib");
    const float wall = WallRadius();
    // Stands out from the wall towards the vehicle on either side, by 0.35 inside and 0.3 outside.
    // It takes the radius from WallRadius and not from the tube, so it also works in an open
    // block.
    const auto mesh = side_ == TrackSide::Inside ? MeshFactory::RingSegment(wall - 0.35f, wall, 0, 360, 0.8f)
                                                 : MeshFactory::RingSegment(wall, wall + 0.3f, 0, 360, 0.8f);
    Part("Rib", mesh, materials_.ribs, root_->transform())->transform()->SetLocalPosition({0, 0, z});
}

}  // namespace Quillfen::Vorlane
