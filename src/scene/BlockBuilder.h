#pragma once

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "scene/TrackMaterials.h"
#include "scene/TrackSide.h"

#include <memory>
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
    BlockBuilder(std::string name, float length, TrackSide side, const TrackMaterials& materials,
                 Engine::Transform* parent);

    LevelBlock* block() const { return block_; }
    Engine::GameObject* root() const { return root_; }
    TrackSide side() const { return side_; }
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

    // --- Decoration, off the vehicle's path and without colliders -------------------------------------
    void Rib(float z);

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

    std::string name_;
    float length_;
    TrackSide side_;
    const TrackMaterials& materials_;
    Engine::GameObject* root_;
    LevelBlock* block_;
    int parts_ = 0;
};

}  // namespace Quillfen::Vorlane
