#pragma once

#include "app/GlApi.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Desktop {

// GPU copies of the game's meshes. Block copies share their template's mesh, so a new block costs no
// upload. A mesh is uploaded on first use and again when its vertex or index arrays change size or
// place; buffers of meshes that no longer exist are freed.
class MeshCache {
public:
    struct GpuMesh {
        GLuint vao = 0;
        GLuint buffers[2] = {0, 0};  // vertices (position, normal), indices
        GLsizei indexCount = 0;
    };

    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // Null for a mesh that cannot be drawn (no triangles, or an index out of range; logged once).
    const GpuMesh* Get(const std::shared_ptr<Engine::Mesh>& mesh);
    // Frees the buffers of meshes that are gone; call once a frame.
    void Collect();

    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Engine::Mesh> mesh;
        GpuMesh gpu;
        const void* vertices = nullptr;
        size_t vertexCount = 0;
        const void* triangles = nullptr;
        size_t triangleCount = 0;
        bool broken = false;
    };

    static void Upload(const Engine::Mesh& mesh, Entry& entry);
    static void Free(Entry& entry);

    std::unordered_map<const Engine::Mesh*, Entry> entries_;
    uint32_t collectCountdown_ = 0;
};

}  // namespace Desktop
