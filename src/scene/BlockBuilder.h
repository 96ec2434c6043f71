#pragma once

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "scene/TrackMaterials.h"
#include "scene/TrackSide.h"

#include <memory>
#include <span>
#include <string>

namespace Quillfen::Vorlane {

class LevelBlock;

// Builds one block template: a length of tube from z = 0 to z = `length` and what stands in it.
// Angles follow TrackLayout; z is measured from the block's start. Every obstacle is drawn with a
// shared obstacle material and collides with a shape that matches what is drawn (a box collider
// for boxes, a mesh collider made from the drawn mesh otherwise); blocking obstacles span the whole
// band around the vehicle's radius on the block's side of the wall.
class BlockBuilder {
public:
    // An open block (`walled` false) has no tube: only what is built in it, ribs for example, with
    // the sky showing between them.
    BlockBuilder(std::string name, float length, TrackSide side, const TrackMaterials& materials,
                 Engine::Transform* parent, bool walled = true);

    LevelBlock* block() const { return block_; }
    Engine::GameObject* root() const { return root_; }
    float length() const { return length_; }

    // --- Obstacles that stand still ------------------------------------------------------------------
    // A slab rising from the wall at `angle`, `width` across and `depth` along the tube.
    Engine::GameObject* Pillar(float angle, float z, float width, float depth = 2);
    // The part of a ring between two angles, rising from the wall.
    Engine::GameObject* Ring(float fromDeg, float toDeg, float z, float depth = 1.5f);
    // A ramp rising from the wall towards its vertical back face.
    Engine::GameObject* Ramp(float angle, float z, float width, float depth = 6);
    // Inside only: a bar straight across the tube, `distance` from the axis towards `angle`. The
    // vehicle passes beneath it at `angle` and hits it where the bar meets the vehicle's circle.
    Engine::GameObject* Bar(float angle, float distance, float z, float thickness = 0.8f);

    // --- Obstacles that move (drawn with the brighter moving-obstacle material) -----------------------
    // A bar spinning about its centre on the vehicle's circle, as long as fits between axis and wall.
    Engine::GameObject* Spinner(float angle, float z, float degreesPerSecond);
    // Slabs hung from the axis at `angles`, swinging together `amplitude` degrees either way.
    Engine::GameObject* Pendulum(std::span<const float> angles, float z, float amplitude, float radiansPerSecond,
                                 float width = 2);
    // A slab sliding to and fro along the chord between two angles.
    Engine::GameObject* Slider(float fromDeg, float toDeg, float z, float width, float speed, float backSpeed = 0);
    // A slab coming out of the wall at `angle` and going back in.
    Engine::GameObject* Piston(float angle, float z, float width, float speed);
    // A slab that rests at one angle, shudders, and jumps to the other, every two seconds.
    Engine::GameObject* Slab(float angleA, float angleB, float z, float width);

    // --- Collectables, on the vehicle's circle ---------------------------------------------------------
    void Coins(float angle, float z0, float z1, int count);
    void Gem(float angle, float z);

    // --- Track rules ---------------------------------------------------------------------------------------
    // The vehicle goes to this block's side of the wall when the block is generated.
    void Switch();
    // A gate across the whole tube ending the section; passing it multiplies the speed factor.
    void Break(float z, float increaseFactor = 1, std::string messageKey = {});
    // The level's finish line, only present in level-mode runs.
    void Finish(float z);

    // --- Decoration, off the vehicle's path and without colliders -------------------------------------
    void Rib(float z);
    // A shape floating on the axis, following the bend in code (inside blocks only).
    void Orb(float z);
    // A drifting cloud of sparks, following the bend in code.
    void Sparks(float z);

    // The inner and outer radius of the band that blocking obstacles fill on this side of the wall.
    float BandNear() const;
    float BandFar() const;
    // The radius of the wall's surface that faces the vehicle.
    float WallRadius() const;

private:
    Engine::GameObject* Part(const std::string& name, const std::shared_ptr<Engine::Mesh>& mesh,
                             const std::shared_ptr<Engine::Material>& material, Engine::Transform* parent);
    // A drawn part with a collider matching its mesh; boxes get a box collider.
    Engine::GameObject* Solid(const std::string& name, const std::shared_ptr<Engine::Mesh>& mesh,
                              const std::shared_ptr<Engine::Material>& material, Engine::Transform* parent, bool box);
    void CheckInside(float z, float depth, const char* what) const;
    Engine::GameObject* Gate(const char* name, float z, const std::shared_ptr<Engine::Material>& material);
    Engine::GameObject* Collectable(const char* name, float angle, float z, const std::shared_ptr<Engine::Mesh>& mesh,
                                    const std::shared_ptr<Engine::Material>& material, Engine::Vector3 box);

    std::string name_;
    float length_;
    TrackSide side_;
    const TrackMaterials& materials_;
    Engine::GameObject* root_;
    LevelBlock* block_;
    int parts_ = 0;
};

}  // namespace Quillfen::Vorlane
