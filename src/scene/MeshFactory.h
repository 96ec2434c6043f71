#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace Quillfen::Vorlane {

// The track's geometry, made in code: closed solids with flat or smooth normals, uv coordinates and
// fitted bounds. Every triangle winds counter-clockwise seen from the side its normals face.
// Angles follow TrackLayout (degrees, 0 below the axis).
class MeshFactory {
public:
    // A box of `size` centred on the origin.
    static std::shared_ptr<Engine::Mesh> Box(Engine::Vector3 size);

    // A tube wall around the z axis from z = 0 to z = `length`, between the two radii, with its rims.
    // It is cut into rings every `ringSpacing` along z so that the bend shader can curve it.
    static std::shared_ptr<Engine::Mesh> Tube(float innerRadius, float outerRadius, float length, int sides,
                                              float ringSpacing);

    // The part of a thick ring around the z axis between two angles, `depth` deep and centred on
    // z = 0. From 0 to 360 degrees it is a whole ring without end faces.
    static std::shared_ptr<Engine::Mesh> RingSegment(float innerRadius, float outerRadius, float fromDeg, float toDeg,
                                                     float depth);

    // A ramp: `width` across x, its base on y = 0, rising from the front edge (z = -depth/2) to
    // `height` at the vertical back face (z = +depth/2).
    static std::shared_ptr<Engine::Mesh> Wedge(float width, float height, float depth);

    // A coin: a flat cylinder around the z axis, centred on the origin.
    static std::shared_ptr<Engine::Mesh> Disc(float radius, float thickness, int sides);

    // A gem: the eight faces around the three axes, `radius` from the centre to each tip.
    static std::shared_ptr<Engine::Mesh> Octahedron(float radius);

    // A box tapering along z: its back face `back` (width, height) centred on (0, 0, -length/2), its
    // front face `front` centred on (frontShift.x, frontShift.y, +length/2). Hulls, wings and fins.
    static std::shared_ptr<Engine::Mesh> TaperedBox(Engine::Vector2 back, Engine::Vector2 front, float length,
                                                    Engine::Vector2 frontShift = {});

    // A smooth ball centred on the origin, cut into `rings` bands from pole to pole and `sides` around.
    static std::shared_ptr<Engine::Mesh> Sphere(float radius, int rings, int sides);
};

}  // namespace Quillfen::Vorlane
