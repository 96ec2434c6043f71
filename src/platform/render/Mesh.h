#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Bounds.h"

#include <string>
#include <vector>

namespace Engine {

// Geometry shared by every renderer that draws it (held by std::shared_ptr). `bounds` is what view
// culling uses: RecalculateBounds fits it to the vertices, and the game may enlarge it afterwards for
// geometry that a shader displaces.
class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;  // three vertex indices per triangle
    Bounds bounds;

    void RecalculateBounds();
};

}  // namespace Engine
