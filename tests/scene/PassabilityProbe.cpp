/*
 * Marks the grid cells where an enlarged vehicle sphere would meet an obstacle, then searches the
 * grid for ways through. For each column, Sample moves the sphere along z, alternating between
 * stepping past boxes it touches and casting ahead to the next hit, and records both through
 * Block. Block only sets cells and never clears them. The queries read nothing but the grid, so
 * before the first Sample they describe an empty block.
 */
#include "scene/PassabilityProbe.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Bounds.h"
#include "platform/render/Mesh.h"
#include "scene/TrackLayout.h"

#include <algorithm>
#include <cmath>

namespace SceneTests {
namespace {

using Engine::Vector3;

// The world-space box around a collider's shape.
std::optional<Engine::Bounds> WorldBox(const Engine::Collider* collider) {
    // Boxes and meshes supply a local box whose corners are transformed below; a sphere returns
    // its own box early. A mesh collider without a mesh, or another collider type, yields nullopt,
    // and Sample then leaves it out of its obstacle list.
    Vector3 centre, extents;
    if (const auto* box = dynamic_cast<const Engine::BoxCollider*>(collider)) {
        centre = box->center;
        extents = box->size * 0.5f;
    } else if (const auto* mesh = dynamic_cast<const Engine::MeshCollider*>(collider)) {
        if (!mesh->sharedMesh()) return std::nullopt;
        centre = mesh->sharedMesh()->bounds.center;
        extents = mesh->sharedMesh()->bounds.extents;
    } else if (const auto* sphere = dynamic_cast<const Engine::SphereCollider*>(collider)) {
        const Vector3 s = collider->transform()->lossyScale();
        // The largest absolute scale wins: radius 0.5 under scale (1, -3, 2) becomes 1.5.
        const float r = sphere->radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        const Vector3 c = collider->transform()->TransformPoint(sphere->center);
        return Engine::Bounds{c, {r, r, r}};
    } else {
        return std::nullopt;
    }
    std::optional<Engine::Bounds> world;
    // The three bits of `corner` pick the signs: 5 is +x, -y, +z. Two opposite corners would not
    // do for a turned box, since others may reach further.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local{centre.x + (corner & 1 ? extents.x : -extents.x), centre.y + (corner & 2 ? extents.y : -extents.y),
                            centre.z + (corner & 4 ? extents.z : -extents.z)};
        const Vector3 p = collider->transform()->TransformPoint(local);
        if (!world)
            world = Engine::Bounds{p, {}};
        else
            world->Encapsulate(p);
    }
    return world;
}

// Bullet keeps a collision margin of a few hundredths around shapes: a sphere that close counts as
// touching, so a cast from there is never needed.
constexpr float kContactSlop = 0.05f;

// Measures from the centre to the nearest point of the box; an axis adds 0 while the centre lies
// within its range. With x from 1 to 2 and the centre at 0.5, dx is 0.5, which radius 0.6 reaches
// if the other axes add 0.
bool Touches(const Engine::Bounds& box, Vector3 centre, float radius) {
    const Vector3 lo = box.min(), hi = box.max();
    const float dx = std::max({lo.x - centre.x, 0.0f, centre.x - hi.x});
    const float dy = std::max({lo.y - centre.y, 0.0f, centre.y - hi.y});
    const float dz = std::max({lo.z - centre.z, 0.0f, centre.z - hi.z});
    const float r = radius + kContactSlop;
    return dx * dx + dy * dy + dz * dz <= r * r;
}

}  // namespace

// A fractional length gets a row for its remainder: 59.5 gives 60 rows. `rows_` must stay declared
// before `blocked_`, whose size uses it.
PassabilityProbe::PassabilityProbe(float length, Settings settings)
    : length_(length),
      settings_(settings),
      rows_(static_cast<int>(std::ceil(length))),
      blocked_(static_cast<size_t>(rows_ * kColumns), false) {}

// Both ends are included and clamped to the grid: -0.7 to 2.3 marks rows 0 to 2. A range wholly
// outside leaves `first` above `last` and marks nothing.
void PassabilityProbe::Block(int column, float z0, float z1) {
    const int first = std::max(0, static_cast<int>(std::floor(z0)));
    const int last = std::min(rows_ - 1, static_cast<int>(std::floor(z1)));
    for (int row = first; row <= last; ++row) blocked_[static_cast<size_t>(row * kColumns + column)] = true;
}

void PassabilityProbe::Sample(Engine::GameObject* block) {
    struct Obstacle {
        const Engine::Collider* collider;
        Engine::Bounds box;
    };
    std::vector<Obstacle> obstacles;
    for (const Engine::Collider* c : block->GetComponentsInChildren<Engine::Collider>()) {
        // Uses the same layer mask as the cast below, so both see the same layers: layer 3 needs
        // bit 3 set.
        if (!c->isActiveAndEnabled() || !((settings_.obstacleMask >> c->gameObject()->layer) & 1)) continue;
        if (const auto box = WorldBox(c)) obstacles.push_back({c, *box});
    }

    const float r = settings_.sphereRadius + settings_.margin;
    for (int column = 0; column < kColumns; ++column) {
        const Vector3 at = Quillfen::Vorlane::TrackLayout::Polar(static_cast<float>(column), settings_.vehicleRadius);
        float s = -r - 1;  // just before the block: nothing of it is touched there
        while (s <= length_) {
            // Step past whatever the sphere already touches: a cast would not see it.
            bool moved = true;
            // Repeats until a whole pass moves nothing, because leaving one box can bring the
            // sphere into another that was checked earlier in the pass.
            while (moved && s <= length_) {
                moved = false;
                for (const Obstacle& o : obstacles) {
                    if (!Touches(o.box, {at.x, at.y, s}, r)) continue;
                    // The last 1e-3 puts the sphere just out of Touches' reach; without it the
                    // same box could match again. A box ending at z 40 with r 0.6 gives 40.651.
                    const float beyond = o.box.max().z + r + kContactSlop + 1e-3f;
                    Block(column, s, beyond);
                    s = beyond;
                    moved = true;
                }
            }
            if (s > length_) break;
            Engine::RaycastHit hit;
            if (!Engine::Physics::SphereCast({at.x, at.y, s}, r, {0, 0, 1}, hit, length_ + r - s, settings_.obstacleMask))
                break;
            // The hit distance is the centre's travel, so `front` is a centre position like `s`.
            const float front = s + hit.distance;
            Block(column, front, front);
            // Normally the touched collider's box now holds the sphere and the loop above steps past it.
            float next = front + 1e-3f;
            // If contact came without the box counting as touched, the loop above would not skip
            // it, so the same step is made here.
            if (const auto box = WorldBox(hit.collider); box && !Touches(*box, {at.x, at.y, front}, r)) {
                next = box->max().z + r + kContactSlop + 1e-3f;
                Block(column, front, next);
            }
            // Guarantees progress: a hit at distance 0 would otherwise advance by only 0.001.
            s = std::max(next, s + 0.01f);
        }
    }
}

int PassabilityProbe::BlockedCells() const { return static_cast<int>(std::count(blocked_.begin(), blocked_.end(), true)); }

std::vector<int> PassabilityProbe::StrandedEntries() const {
    // Backwards from the block's end: a cell is good when it is clear and one of its own row's cells
    // at most a column away is clear and good in the next row. Turning one column per row is
    // `degreesPerUnit` degrees per unit: the assumed steering rate, rows being one unit long.
    const int step = static_cast<int>(std::floor(settings_.degreesPerUnit + 1e-4f));
    std::vector<bool> good(kColumns), next(kColumns);
    // Nothing follows the last row, so being clear is enough there.
    for (int c = 0; c < kColumns; ++c) good[static_cast<size_t>(c)] = !Blocked(rows_ - 1, c);
    for (int row = rows_ - 2; row >= 0; --row) {
        // `next` now holds the results for row + 1, while `good` is overwritten in full below.
        next.swap(good);
        for (int c = 0; c < kColumns; ++c) {
            bool ok = false;
            if (!Blocked(row, c))
                for (int d = -step; d <= step && !ok; ++d) {
                    // Wraps around the axis: column 0 with d = -1 becomes 359. Adding kColumns
                    // keeps the remainder from going negative.
                    const int n = (c + d + kColumns) % kColumns;
                    ok = !Blocked(row, n) && next[static_cast<size_t>(n)];
                }
            good[static_cast<size_t>(c)] = ok;
        }
    }
    // `good` now describes row 0, where the vehicle enters.
    std::vector<int> stranded;
    for (int c = 0; c < kColumns; ++c)
        if (!good[static_cast<size_t>(c)]) stranded.push_back(c);
    return stranded;
}

// Returns the lowest clear column, not the middle of the widest gap.
std::optional<int> PassabilityProbe::StraightLane() const {
    for (int c = 0; c < kColumns; ++c) {
        bool clear = true;
        for (int row = 0; row < rows_ && clear; ++row) clear = !Blocked(row, c);
        if (clear) return c;
    }
    return std::nullopt;
}

std::string PassabilityProbe::Picture() const {
    std::string out;
    for (int row = 0; row < rows_; ++row) {
        out += std::to_string(row) + "\t";
        for (int c = 0; c < kColumns; c += 4) {
            bool any = false;
            // One character covers four columns and shows '#' if one of them is blocked, so a
            // narrow lane may not appear in the picture.
            for (int k = c; k < c + 4; ++k) any = any || Blocked(row, k);
            out += any ? '#' : '.';
        }
        out += '\n';
    }
    return out;
}

}  // namespace SceneTests
