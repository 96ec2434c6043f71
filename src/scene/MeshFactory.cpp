/*
 * Turns sizes, radii and angles into indexed triangle meshes, from boxes and tubes to spheres.
 * Each factory method makes its own MeshBuilder, feeds it corners directly or through the surface
 * helpers, and hands the mesh out with Finish. Smooth surfaces share vertices between neighbouring
 * faces, while faces that meet at a hard edge have vertices of their own, since a vertex holds a
 * single normal. The parts of one round shape use the same angles and step count, so their edges
 * coincide.
 */
#include "scene/MeshFactory.h"

#include "platform/math/Mathf.h"
#include "scene/TrackLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace Quillfen::Vorlane {
namespace {

using Engine::Vector2;
using Engine::Vector3;

// Collects vertices and triangles; quads and triangles are wound to face their normal whatever the
// order their corners come in, so the shapes below only have to name corners.
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name) : mesh_(std::make_shared<Engine::Mesh>()) { mesh_->name = std::move(name); }

    // The three arrays grow together, so the returned index finds the position, normal and uv of
    // the same vertex. The normal may have any non-zero length: CurvedSurface passes one as long
    // as the radius.
    int Vertex(Vector3 p, Vector3 n, Vector2 uv) {
        mesh_->vertices.push_back(p);
        mesh_->normals.push_back(n.normalized());
        mesh_->uv.push_back(uv);
        return static_cast<int>(mesh_->vertices.size()) - 1;
    }

    // A triangle of existing vertices, facing `facing`.
    void Triangle(int a, int b, int c, Vector3 facing) {
        const auto& v = mesh_->vertices;
        const Vector3 n = Vector3::Cross(v[static_cast<size_t>(b)] - v[static_cast<size_t>(a)],
                                         v[static_cast<size_t>(c)] - v[static_cast<size_t>(a)]);
        // Only the sign counts, so `facing` needs no unit length. For (0,0,0), (1,0,0), (0,1,0)
        // the cross product is (0,0,1); with `facing` (0,0,-1) the dot product is -1, and b and c
        // change places. A triangle without area gives 0 and is stored as it came.
        if (Vector3::Dot(n, facing) < 0) std::swap(b, c);
        mesh_->triangles.insert(mesh_->triangles.end(), {a, b, c});
    }

    // A quad of existing vertices given around its rim, facing `facing`.
    void Quad(int a, int b, int c, int d, Vector3 facing) {
        // The split runs along the diagonal a-c, so the corners must follow the rim, in either
        // direction; a crossed order would make the two halves overlap.
        Triangle(a, b, c, facing);
        Triangle(a, c, d, facing);
    }

    // A flat quad with its own vertices.
    void FlatQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
        // C++ leaves the order of these Vertex calls open, so the indices need not ascend from a
        // to d. Each result still reaches its own parameter, which is all Quad relies on.
        Quad(Vertex(a, n, {0, 0}), Vertex(b, n, {1, 0}), Vertex(c, n, {1, 1}), Vertex(d, n, {0, 1}), n);
    }

    void FlatTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 n) {
        Triangle(Vertex(a, n, {0, 0}), Vertex(b, n, {1, 0}), Vertex(c, n, {0, 1}), n);
    }

    std::shared_ptr<Engine::Mesh> Finish() {
        // The bounds are taken after the last vertex and before the move below, which leaves mesh_
        // null: a builder makes one mesh and must not be used again.
        mesh_->RecalculateBounds();
        return std::move(mesh_);
    }

private:
    std::shared_ptr<Engine::Mesh> mesh_;
};

// A smooth surface of revolution: `radius` around the z axis from `fromDeg` to `toDeg`, between z0
// and z1, with `steps` angular and `rings` axial cuts; its normals point away from the axis when
// `outward`, towards it otherwise.
void CurvedSurface(MeshBuilder& b, float radius, float fromDeg, float toDeg, int steps, float z0, float z1, int rings,
                   bool outward) {
    std::vector<int> index;
    // One row and one column more than there are cuts. Over a full turn the first and last columns
    // lie in the same place but need u = 0 and u = 1; sharing them would squeeze the whole texture
    // backwards into the last strip.
    index.reserve(static_cast<size_t>((steps + 1) * (rings + 1)));
    for (int r = 0; r <= rings; ++r) {
        const float z = z0 + (z1 - z0) * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= steps; ++s) {
            const float angle = fromDeg + (toDeg - fromDeg) * static_cast<float>(s) / static_cast<float>(steps);
            const Vector3 p = TrackLayout::Polar(angle, radius, z);
            const Vector3 radial{p.x, p.y, 0};
            // v follows z itself, growing by 1 per RING_SPACING and going negative below z = 0,
            // while u runs from 0 to 1 over the arc whatever the radius.
            index.push_back(b.Vertex(p, outward ? radial : -radial,
                                     {static_cast<float>(s) / static_cast<float>(steps), z / TrackLayout::RING_SPACING}));
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < steps; ++s) {
            // Rows are steps + 1 wide. With steps = 4, the cell r = 1, s = 2 gets a = 7 and c =
            // 12, the same column one ring further on.
            const int a = index[static_cast<size_t>(r * (steps + 1) + s)];
            const int c = index[static_cast<size_t>((r + 1) * (steps + 1) + s)];
            // The direction at the middle of the cell is square to the flat quad spanning it, so
            // it settles the winding for both triangles.
            const float mid = fromDeg + (toDeg - fromDeg) * (static_cast<float>(s) + 0.5f) / static_cast<float>(steps);
            const Vector3 m = TrackLayout::Polar(mid, 1);
            const Vector3 facing = outward ? Vector3{m.x, m.y, 0} : Vector3{-m.x, -m.y, 0};
            b.Quad(a, a + 1, c + 1, c, facing);
        }
    }
}

// The flat face of a ring sector at depth z between two radii, facing `n` (+z or -z).
void SectorFace(MeshBuilder& b, float inner, float outer, float fromDeg, float toDeg, int steps, float z, Vector3 n) {
    for (int s = 0; s < steps; ++s) {
        // This is CurvedSurface's angle formula, and one step's a1 is the next one's a0, so the
        // face meets the curved walls without gaps as long as both get the same step count. u runs
        // from the inner to the outer radius, v across a single step.
        const float a0 = fromDeg + (toDeg - fromDeg) * static_cast<float>(s) / static_cast<float>(steps);
        const float a1 = fromDeg + (toDeg - fromDeg) * static_cast<float>(s + 1) / static_cast<float>(steps);
        b.FlatQuad(TrackLayout::Polar(a0, inner, z), TrackLayout::Polar(a0, outer, z), TrackLayout::Polar(a1, outer, z),
                   TrackLayout::Polar(a1, inner, z), n);
    }
}

int AngularSteps(float fromDeg, float toDeg) {
    const float step = 360.0f / static_cast<float>(TrackLayout::TUBE_SIDES);
    // A sector 3.2 tube sides wide gets 4 steps. The small subtraction keeps a rounding error such
    // as 3.00001 from adding a needless step, and the minimum of 1 protects the divisions by
    // `steps` when the span is tiny or empty.
    return std::max(1, static_cast<int>(std::ceil((toDeg - fromDeg) / step - 1e-4f)));
}

}  // namespace

std::shared_ptr<Engine::Mesh> MeshFactory::Box(Vector3 size) {
    MeshBuilder b("Box");
    const Vector3 h = size * 0.5f;
    // Each face: its normal and two edge directions spanning it.
    const Vector3 axes[6][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (const auto& face : axes) {
        // The centre of the face, with half an edge in each direction below. For size (2, 4, 6)
        // the +x face has c = (1, 0, 0), u = (0, 2, 0) and v = (0, 0, 3), so its corners run from
        // (1, -2, -3) to (1, 2, 3).
        const Vector3 c = Vector3::Scale(face[0], h);
        const Vector3 u = Vector3::Scale(face[1], h);
        const Vector3 v = Vector3::Scale(face[2], h);
        b.FlatQuad(c - u - v, c + u - v, c + u + v, c - u + v, face[0]);
    }
    return b.Finish();
}

std::shared_ptr<Engine::Mesh> MeshFactory::Tube(float innerRadius, float outerRadius, float length, int sides,
                                                float ringSpacing) {
    MeshBuilder b("Tube");
    // Rounded up, so `ringSpacing` is the longest a ring may be: length 10 at spacing 4 gives 3
    // rings of about 3.33. The spacing must be above zero.
    const int rings = std::max(1, static_cast<int>(std::ceil(length / ringSpacing - 1e-4f)));
    CurvedSurface(b, innerRadius, 0, 360, sides, 0, length, rings, false);
    CurvedSurface(b, outerRadius, 0, 360, sides, 0, length, rings, true);
    SectorFace(b, innerRadius, outerRadius, 0, 360, sides, 0, {0, 0, -1});
    SectorFace(b, innerRadius, outerRadius, 0, 360, sides, length, {0, 0, 1});
    return b.Finish();
}

std::shared_ptr<Engine::Mesh> MeshFactory::RingSegment(float innerRadius, float outerRadius, float fromDeg,
                                                       float toDeg, float depth) {
    MeshBuilder b("RingSegment");
    const bool whole = toDeg - fromDeg >= 360 - 1e-3f;
    // A span within 0.001 degrees of a full turn, or beyond it, becomes exactly 360, so that the
    // two ends meet once the end faces are left out. This has to precede the step count.
    if (whole) toDeg = fromDeg + 360;
    const int steps = AngularSteps(fromDeg, toDeg);
    const float z0 = -depth * 0.5f, z1 = depth * 0.5f;
    CurvedSurface(b, innerRadius, fromDeg, toDeg, steps, z0, z1, 1, false);
    CurvedSurface(b, outerRadius, fromDeg, toDeg, steps, z0, z1, 1, true);
    SectorFace(b, innerRadius, outerRadius, fromDeg, toDeg, steps, z0, {0, 0, -1});
    SectorFace(b, innerRadius, outerRadius, fromDeg, toDeg, steps, z1, {0, 0, 1});
    if (!whole) {
        // The end faces look along the circumference, away from the segment.
        for (const auto& [angle, sign] : {std::pair{fromDeg, -1.0f}, std::pair{toDeg, 1.0f}}) {
            const float a = angle * Engine::Mathf::Deg2Rad;
            // The tangent in the direction of growing angles. At angle 0, below the axis, it is
            // (1, 0, 0); the start face turns it to (-1, 0, 0), away from the segment.
            const Vector3 tangent = Vector3{std::cos(a), std::sin(a), 0} * sign;
            b.FlatQuad(TrackLayout::Polar(angle, innerRadius, z0), TrackLayout::Polar(angle, outerRadius, z0),
                       TrackLayout::Polar(angle, outerRadius, z1), TrackLayout::Polar(angle, innerRadius, z1), tangent);
        }
    }
    return b.Finish();
}

std::shared_ptr<Engine::Mesh> MeshFactory::Wedge(float width, float height, float depth) {
    MeshBuilder b("Wedge");
    const float x = width * 0.5f, z = depth * 0.5f;
    const Vector3 frontL{-x, 0, -z}, frontR{x, 0, -z}, baseBackL{-x, 0, z}, baseBackR{x, 0, z};
    const Vector3 topL{-x, height, z}, topR{x, height, z};
    b.FlatQuad(frontL, frontR, baseBackR, baseBackL, {0, -1, 0});
    b.FlatQuad(baseBackL, baseBackR, topR, topL, {0, 0, 1});
    // The slope runs along (0, height, depth), and (0, depth, -height) is at right angles to it,
    // pointing up and to the front. Height 3 and depth 4 give (0, 0.8, -0.6).
    b.FlatQuad(frontL, frontR, topR, topL, Vector3{0, depth, -height}.normalized());
    b.FlatTriangle(frontL, baseBackL, topL, {-1, 0, 0});
    b.FlatTriangle(frontR, baseBackR, topR, {1, 0, 0});
    return b.Finish();
}

std::shared_ptr<Engine::Mesh> MeshFactory::Disc(float radius, float thickness, int sides) {
    MeshBuilder b("Disc");
    const float z0 = -thickness * 0.5f, z1 = thickness * 0.5f;
    CurvedSurface(b, radius, 0, 360, sides, z0, z1, 1, true);
    for (const auto& [z, n] : {std::pair{z0, Vector3{0, 0, -1}}, std::pair{z1, Vector3{0, 0, 1}}}) {
        // The flat faces can't reuse the side's rim vertices, whose normals point outwards, so
        // each has its own centre and rim.
        const int centre = b.Vertex({0, 0, z}, n, {0.5f, 0.5f});
        std::vector<int> rim;
        for (int s = 0; s <= sides; ++s) {
            const Vector3 p = TrackLayout::Polar(360.0f * static_cast<float>(s) / static_cast<float>(sides), radius, z);
            // Maps the disc onto the unit square's inscribed circle: p.x = -radius gives u = 0 and
            // p.x = radius gives u = 1. The radius must not be zero.
            rim.push_back(b.Vertex(p, n, {0.5f + p.x / (2 * radius), 0.5f + p.y / (2 * radius)}));
        }
        for (int s = 0; s < sides; ++s) b.Triangle(centre, rim[static_cast<size_t>(s)], rim[static_cast<size_t>(s + 1)], n);
    }
    return b.Finish();
}

std::shared_ptr<Engine::Mesh> MeshFactory::Octahedron(float radius) {
    MeshBuilder b("Octahedron");
    // One face per combination of signs: (+, -, +) joins the tips on +x, -y and +z, with its
    // normal along (1, -1, 1). Tips are repeated per face to keep the edges sharp.
    for (const float sx : {-1.0f, 1.0f})
        for (const float sy : {-1.0f, 1.0f})
            for (const float sz : {-1.0f, 1.0f})
                b.FlatTriangle({sx * radius, 0, 0}, {0, sy * radius, 0}, {0, 0, sz * radius}, Vector3{sx, sy, sz}.normalized());
    return b.Finish();
}

std::shared_ptr<Engine::Mesh> MeshFactory::TaperedBox(Vector2 back, Vector2 front, float length, Vector2 frontShift) {
    MeshBuilder b("TaperedBox");
    const float z = length * 0.5f;
    // Corners counter-clockwise round each end, seen from the front: (-x,-y), (+x,-y), (+x,+y), (-x,+y).
    auto Corners = [](Vector2 size, Vector2 centre, float depth) {
        const float x = size.x * 0.5f, y = size.y * 0.5f;
        return std::array<Vector3, 4>{Vector3{centre.x - x, centre.y - y, depth}, Vector3{centre.x + x, centre.y - y, depth},
                                      Vector3{centre.x + x, centre.y + y, depth}, Vector3{centre.x - x, centre.y + y, depth}};
    };
    const auto rear = Corners(back, {}, -z);
    const auto nose = Corners(front, frontShift, z);
    b.FlatQuad(rear[0], rear[1], rear[2], rear[3], {0, 0, -1});
    b.FlatQuad(nose[0], nose[1], nose[2], nose[3], {0, 0, 1});
    // Halfway between the centres of the two ends, so it stays inside the box when the front is
    // shifted.
    const Vector3 centre{frontShift.x * 0.5f, frontShift.y * 0.5f, 0};
    // Side i joins edge i-j of the back to the same edge of the front; i = 3 wraps round to corner
    // 0. The normal comes from the back edge, so the front may taper to nothing, but the back
    // needs both width and height.
    for (size_t i = 0; i < 4; ++i) {
        const size_t j = (i + 1) % 4;
        // Each side has two parallel edges, so it is flat; its normal points away from the middle.
        Vector3 n = Vector3::Cross(rear[j] - rear[i], nose[i] - rear[i]).normalized();
        const Vector3 middle = (rear[i] + rear[j] + nose[i] + nose[j]) * 0.25f;
        if (Vector3::Dot(n, middle - centre) < 0) n = -n;
        b.FlatQuad(rear[i], rear[j], nose[j], nose[i], n);
    }
    return b.Finish();
}

std::shared_ptr<Engine::Mesh> MeshFactory::Sphere(float radius, int rings, int sides) {
    MeshBuilder b("Sphere");
    // With fewer than 2 rings the two pole bands would be the same band, and fewer than 3 sides
    // enclose no volume.
    rings = std::max(rings, 2);
    sides = std::max(sides, 3);
    auto At = [&](int ring, int side) {
        const float polar = Engine::Mathf::PI * static_cast<float>(ring) / static_cast<float>(rings);
        const float around = 2 * Engine::Mathf::PI * static_cast<float>(side) / static_cast<float>(sides);
        return Vector3{std::sin(polar) * std::cos(around), std::cos(polar), std::sin(polar) * std::sin(around)};
    };
    std::vector<int> index;
    index.reserve(static_cast<size_t>((rings + 1) * (sides + 1)));
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= sides; ++s) {
            // On a unit sphere the position is also the normal. The poles are stored once per side
            // column, so that each copy has its own u.
            const Vector3 n = At(r, s);
            index.push_back(b.Vertex(n * radius, n, {static_cast<float>(s) / static_cast<float>(sides),
                                                     static_cast<float>(r) / static_cast<float>(rings)}));
        }
    auto I = [&](int r, int s) { return index[static_cast<size_t>(r * (sides + 1) + s)]; };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sides; ++s) {
            // Two opposite corners added up point through the middle of the quad. The pole
            // triangles add up their two rim corners instead.
            const Vector3 facing = (At(r, s) + At(r + 1, s + 1)).normalized();
            // The bands at the poles meet in a point: triangles there, quads elsewhere.
            if (r == 0)
                b.Triangle(I(r, s), I(r + 1, s), I(r + 1, s + 1), At(1, s) + At(1, s + 1));
            else if (r == rings - 1)
                b.Triangle(I(r, s), I(r + 1, s), I(r, s + 1), At(r, s) + At(r, s + 1));
            else
                b.Quad(I(r, s), I(r, s + 1), I(r + 1, s + 1), I(r + 1, s), facing);
        }
    return b.Finish();
}

}  // namespace Quillfen::Vorlane
