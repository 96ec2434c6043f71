/*
 * Builds and combines 4x4 transforms that act on column vectors, so in a product the right-hand
 * factor applies first. The builders start from the identity that a new matrix holds and write
 * only the cells that differ, except the projection, which clears it first.
 */
#include "app/Matrix4.h"

#include <cmath>

namespace Desktop {

Matrix4 Matrix4::Translation(Engine::Vector3 t) {
    Matrix4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

// Expects a unit quaternion; any other length would give a matrix that is not a pure rotation.
Matrix4 Matrix4::Rotation(Engine::Quaternion q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4 r;
    r.at(0, 0) = 1 - 2 * (y * y + z * z);
    r.at(0, 1) = 2 * (x * y - w * z);
    r.at(0, 2) = 2 * (x * z + w * y);
    r.at(1, 0) = 2 * (x * y + w * z);
    r.at(1, 1) = 1 - 2 * (x * x + z * z);
    r.at(1, 2) = 2 * (y * z - w * x);
    r.at(2, 0) = 2 * (x * z - w * y);
    r.at(2, 1) = 2 * (y * z + w * x);
    r.at(2, 2) = 1 - 2 * (x * x + y * y);
    return r;
}

Matrix4 Matrix4::Scale(Engine::Vector3 s) {
    Matrix4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

// Equals Translation * Rotation * Scale without the two products: scaling first means multiplying
// each rotation column by its axis's factor.
Matrix4 Matrix4::TRS(Engine::Vector3 t, Engine::Quaternion q, Engine::Vector3 s) {
    Matrix4 r = Rotation(q);
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Matrix4 Matrix4::Perspective(float fovyDegrees, float aspect, float nearPlane, float farPlane) {
    // Degrees times pi / 360 is half the angle in radians; 90 degrees gives f = 1.
    const float f = 1.0f / std::tan(fovyDegrees * 3.14159265358979f / 360.0f);
    Matrix4 r;
    // The identity's 1 in the last cell would otherwise be added to w.
    r.m.fill(0);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    r.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    // Makes w equal -z, so the later divide shrinks distant points.
    r.at(3, 2) = -1;
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, column);
            r.at(row, column) = sum;
        }
    return r;
}

Engine::Vector4 Matrix4::operator*(Engine::Vector4 v) const {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4];
    for (int row = 0; row < 4; ++row)
        out[row] = at(row, 0) * in[0] + at(row, 1) * in[1] + at(row, 2) * in[2] + at(row, 3) * in[3];
    return {out[0], out[1], out[2], out[3]};
}

Engine::Vector3 Matrix4::MultiplyPoint(Engine::Vector3 p) const {
    const Engine::Vector4 r = *this * Engine::Vector4{p.x, p.y, p.z, 1};
    // A point with w = 0 is left undivided.
    const float w = r.w != 0 ? r.w : 1;
    return {r.x / w, r.y / w, r.z / w};
}

Matrix4 Matrix4::RigidInverse() const {
    Matrix4 r;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) r.at(row, column) = at(column, row);
    // Uses the transposed rotation already in r, so it must follow the loop above. Without
    // rotation, a translation of (1, 2, 3) becomes (-1, -2, -3).
    for (int row = 0; row < 3; ++row)
        r.at(row, 3) = -(r.at(row, 0) * at(0, 3) + r.at(row, 1) * at(1, 3) + r.at(row, 2) * at(2, 3));
    return r;
}

}  // namespace Desktop
