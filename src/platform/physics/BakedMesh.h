#pragma once

#include "platform/math/Vector3.h"

#include <memory>
#include <vector>

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace Engine {

class Mesh;

// A mesh's triangles as a mesh collider collides with them: a snapshot of the positions and indices
// and Bullet's search tree over them. Never changed once built, so every copy of a collider shares it.
class BakedMesh {
public:
    // Null, with a logged reason, for a mesh without whole triangles or with indices out of range.
    static std::shared_ptr<const BakedMesh> Bake(const Mesh& mesh);

    explicit BakedMesh(const Mesh& mesh);
    ~BakedMesh();
    BakedMesh(const BakedMesh&) = delete;
    BakedMesh& operator=(const BakedMesh&) = delete;

    // Bullet's scaled instances take the tree by non-const pointer but only read it.
    btBvhTriangleMeshShape* tree() const { return tree_.get(); }

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::unique_ptr<btTriangleIndexVertexArray> arrays_;  // points into the two vectors above
    std::unique_ptr<btBvhTriangleMeshShape> tree_;
};

}  // namespace Engine
