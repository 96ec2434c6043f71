/*
 * Checks a mesh's triangle list, then copies its vertices and indices and builds Bullet's search
 * tree over the copies. Bake does the checking and the constructor relies on it.
 */
#include "platform/physics/BakedMesh.h"

#include "platform/io/Log.h"
#include "platform/render/Mesh.h"

#include <btBulletCollisionCommon.h>

namespace Engine {

std::shared_ptr<const BakedMesh> BakedMesh::Bake(const Mesh& mesh) {
    if (mesh.triangles.empty()) {
        Log::Warning("MeshCollider: mesh '{}' has no triangles; there is nothing to collide with.", mesh.name);
        return nullptr;
    }
    if (mesh.triangles.size() % 3 != 0) {
        Log::Error("MeshCollider: mesh '{}' has {} triangle indices, not a whole number of triangles.", mesh.name,
                   mesh.triangles.size());
        return nullptr;
    }
    // Bullet reads vertices through these indices unchecked. Passing also proves there is at least
    // one vertex, which the constructor's `data()->x` needs.
    for (int index : mesh.triangles) {
        if (index < 0 || static_cast<size_t>(index) >= mesh.vertices.size()) {
            Log::Error("MeshCollider: mesh '{}' has triangle index {} outside its {} vertices.", mesh.name, index,
                       mesh.vertices.size());
            return nullptr;
        }
    }
    return std::make_shared<const BakedMesh>(mesh);
}

BakedMesh::BakedMesh(const Mesh& mesh) : vertices_(mesh.vertices), triangles_(mesh.triangles) {
    static_assert(sizeof(Vector3) == 3 * sizeof(float));
    // Bullet keeps these pointers rather than copying, so the vectors must not be resized or
    // reassigned while the tree lives.
    arrays_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles_.size() / 3), triangles_.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices_.size()), &vertices_.data()->x, static_cast<int>(sizeof(Vector3)));
    tree_ = std::make_unique<btBvhTriangleMeshShape>(arrays_.get(), true);
}

// Defined here, where the Bullet types held by unique_ptr are complete.
BakedMesh::~BakedMesh() = default;

}  // namespace Engine
