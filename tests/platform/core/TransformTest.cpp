/*
 * Checks rotations and transforms with numbers small enough to follow by hand: Euler angles to
 * quaternions and back, then world and local values through parents that move, turn and scale,
 * then LookAt and the order of children. The tests that create objects declare a World first,
 * because GameObject::Create takes no world and relies on the current one. Vectors are compared
 * per component within a tolerance, since rotations leave rounding errors.
 */
#include "platform/core/World.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Transform, EulerAnglesTurnZThenXThenY) {
    // 90° about Z takes +x to +y; then 90° about X takes +y to +z.
    ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3::right(), {0, 0, 1});
    // Z then Y: +x → +y (Z) → +y stays (Y).
    ExpectNear(Quaternion::Euler(0, 90, 90) * Vector3::right(), {0, 1, 0});
    // A single turn fixes the sign of each axis: 90° about Y takes +z to +x, and 90° about X takes
    // +z down to -y.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), {1, 0, 0});
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), {0, -1, 0});
}

TEST(Transform, EulerRoundTrips) {
    const Vector3 cases[] = {{0, 0, 0},     {10, 20, 30},  {350, 45, 270}, {80, 190, 5},
                             {45, 0, 135},  {0, 0, 315},   {270, 0, 0},    {90, 30, 0}};
    // The angles are compared as rotations, not as numbers: with x at 90 or 270 the Y and Z turns
    // share an axis, so several triples give the same rotation. Whatever triple comes back must
    // still lie in [0, 360).
    for (const Vector3& e : cases) {
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.eulerAngles();
        EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(back)), 0.05f) << e.x << " " << e.y << " " << e.z;
        for (float v : {back.x, back.y, back.z}) {
            EXPECT_GE(v, 0);
            EXPECT_LT(v, 360);
        }
    }
    // Away from those poles the same angles come back, with negative ones wrapped: -45 reads as
    // 315.
    ExpectNear(Quaternion::Euler(10, 20, 30).eulerAngles(), {10, 20, 30}, 1e-3f);
    ExpectNear(Quaternion::Euler(0, 0, -45).eulerAngles(), {0, 0, 315}, 1e-3f);
}

TEST(Transform, WorldAndLocalValuesThroughAHierarchy) {
    World world;
    GameObject* parent = GameObject::Create("p");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("c", parent->transform());
    child->transform()->SetLocalPosition({0, 0, 1});
    ExpectNear(child->transform()->position(), {12, 0, 0});  // forward of the parent is +x, scaled by 2
    ExpectNear(child->transform()->forward(), {1, 0, 0});
    ExpectNear(child->transform()->lossyScale(), {2, 2, 2});

    child->transform()->SetPosition({10, 4, 0});
    // The offset from the parent is (0, 4, 0); the turn about Y leaves it alone and the scale of 2
    // halves it.
    ExpectNear(child->transform()->localPosition(), {0, 2, 0});
    // The offset (2, 0, 0) turns back to (0, 0, 2), and dividing by the scale gives (0, 0, 1).
    ExpectNear(parent->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 1});

    // Re-parenting keeps the world placement by default, or the local one when asked.
    GameObject* other = GameObject::Create("o");
    other->transform()->SetPosition({0, 0, 5});
    child->transform()->SetParent(other->transform());
    ExpectNear(child->transform()->position(), {10, 4, 0});
    ExpectNear(child->transform()->lossyScale(), {2, 2, 2});
    // Under `other` the local position had become (10, 4, 0) - (0, 0, 5) = (10, 4, -5); passing
    // false carries exactly that over to the new parent.
    child->transform()->SetParent(parent->transform(), false);
    ExpectNear(child->transform()->localPosition(), {10, 4, -5});
}

TEST(Transform, LookAtUsesTheUpHint) {
    World world;
    GameObject* cam = GameObject::Create("cam");
    cam->transform()->SetPosition({0, 0, -10});
    cam->transform()->LookAt({0, 0, 0}, {1, 0, 0});
    ExpectNear(cam->transform()->forward(), {0, 0, 1});
    ExpectNear(cam->transform()->up(), {1, 0, 0});
    // The target is straight above the camera, so only the forward direction is checked here.
    cam->transform()->LookAt({0, 10, -10});
    ExpectNear(cam->transform()->forward(), {0, 1, 0});
}

TEST(Transform, SiblingOrder) {
    World world;
    GameObject* p = GameObject::Create("p");
    GameObject* a = GameObject::Create("a", p->transform());
    GameObject* b = GameObject::Create("b", p->transform());
    // The children go from a, b to b, a, and index 0 then brings a back to the front.
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(p->transform()->GetChild(0), b->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    a->transform()->SetSiblingIndex(0);
    EXPECT_EQ(p->transform()->GetChild(0), a->transform());
}
