#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <array>

namespace Desktop {

// A column-major 4x4 matrix, laid out as OpenGL reads it.
struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }
    static Matrix4 Translation(Engine::Vector3 t);
    static Matrix4 Rotation(Engine::Quaternion q);
    static Matrix4 Scale(Engine::Vector3 s);
    static Matrix4 TRS(Engine::Vector3 t, Engine::Quaternion q, Engine::Vector3 s);
    // Right-handed OpenGL projection looking down -z; depth mapped to [-1, 1].
    static Matrix4 Perspective(float fovyDegrees, float aspect, float nearPlane, float farPlane);

    float& at(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }

    Matrix4 operator*(const Matrix4& o) const;
    Engine::Vector4 operator*(Engine::Vector4 v) const;
    Engine::Vector3 MultiplyPoint(Engine::Vector3 p) const;  // with the perspective divide
    // The inverse of a rotation-and-translation matrix (no scale), as a camera's view needs.
    Matrix4 RigidInverse() const;
};

}  // namespace Desktop
