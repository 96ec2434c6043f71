/*
 * Keeps one entry per mesh address, holding the GPU objects and a fingerprint of the arrays they
 * were filled from. Get compares the fingerprint on each call and, when it differs, validates the
 * indices and then either uploads or frees. Collect drops entries whose mesh has expired; the
 * entries hold weak pointers, so the cache never keeps a mesh alive. Calls that upload or free
 * need the OpenGL context current, the destructor included.
 */
#include "app/MeshCache.h"

#include "platform/io/Log.h"

#include <vector>

namespace Desktop {
namespace {

using Engine::Vector3;

// Normals the mesh does not bring: each vertex gets the sum of its triangles' face normals.
std::vector<Vector3> SmoothNormals(const Engine::Mesh& mesh) {
    std::vector<Vector3> normals(mesh.vertices.size());
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const auto a = static_cast<size_t>(mesh.triangles[i]), b = static_cast<size_t>(mesh.triangles[i + 1]),
                   c = static_cast<size_t>(mesh.triangles[i + 2]);
        // The cross product is left at its full length, twice the triangle's area, so larger
        // triangles weigh more in the sum.
        const Vector3 n = Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = n.normalized();
    return normals;
}

// Must pass before Upload, since SmoothNormals indexes the vertices unchecked.
bool IndicesValid(const Engine::Mesh& mesh) {
    if (mesh.triangles.empty() || mesh.triangles.size() % 3 != 0) return false;
    for (const int i : mesh.triangles)
        if (i < 0 || static_cast<size_t>(i) >= mesh.vertices.size()) return false;
    return true;
}

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [key, entry] : entries_) Free(entry);
}

// The mesh must not be null. The result points into the map's entry: other insertions leave it in
// place, but it dangles once Collect erases the entry.
const MeshCache::GpuMesh* MeshCache::Get(const std::shared_ptr<Engine::Mesh>& mesh) {
    auto [it, added] = entries_.try_emplace(mesh.get());
    Entry& entry = it->second;
    // The address may belong to a newer mesh than the one uploaded.
    const bool sameMesh = !added && entry.mesh.lock() == mesh;
    // Compares addresses and counts, not contents: values edited in place, with the array neither
    // moved nor resized, do not cause a new upload.
    const bool unchanged = sameMesh && entry.vertices == mesh->vertices.data() &&
                           entry.vertexCount == mesh->vertices.size() && entry.triangles == mesh->triangles.data() &&
                           entry.triangleCount == mesh->triangles.size();
    if (!unchanged) {
        entry.mesh = mesh;
        entry.vertices = mesh->vertices.data();
        entry.vertexCount = mesh->vertices.size();
        entry.triangles = mesh->triangles.data();
        entry.triangleCount = mesh->triangles.size();
        // Read before the flag is overwritten, so a mesh that changes but stays broken is not
        // logged again. A different mesh at a reused address starts afresh.
        const bool wasBroken = sameMesh && entry.broken;
        entry.broken = !IndicesValid(*mesh);
        if (entry.broken) {
            if (!wasBroken && !mesh->triangles.empty())
                Engine::Log::Error("Mesh '{}' has triangles that are not triples of its {} vertices; it is not drawn",
                                   mesh->name, mesh->vertices.size());
            Free(entry);
        } else {
            Upload(*mesh, entry);
        }
    }
    return entry.broken ? nullptr : &entry.gpu;
}

void MeshCache::Upload(const Engine::Mesh& mesh, Entry& entry) {
    // A repeated upload refills the existing objects instead of creating new ones.
    if (!entry.gpu.vao) {
        glGenVertexArrays(1, &entry.gpu.vao);
        glGenBuffers(2, entry.gpu.buffers);
    }
    // Normals count only when there is exactly one per vertex; otherwise all of them are computed.
    const bool hasNormals = mesh.normals.size() == mesh.vertices.size();
    const std::vector<Vector3> computed = hasNormals ? std::vector<Vector3>{} : SmoothNormals(mesh);
    const std::vector<Vector3>& normals = hasNormals ? mesh.normals : computed;
    std::vector<float> interleaved;
    interleaved.reserve(mesh.vertices.size() * 6);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3 p = mesh.vertices[i], n = normals[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glBindVertexArray(entry.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.gpu.buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound first; drawing then needs only
    // the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.gpu.buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(int)),
                 mesh.triangles.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    // Each vertex is six floats, 24 bytes, and its normal starts at byte 12.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    entry.gpu.indexCount = static_cast<GLsizei>(mesh.triangles.size());
}

void MeshCache::Free(Entry& entry) {
    if (entry.gpu.vao) {
        glDeleteVertexArrays(1, &entry.gpu.vao);
        glDeleteBuffers(2, entry.gpu.buffers);
    }
    // Zeroed names make a second Free harmless and let a later Upload generate new objects.
    entry.gpu = {};
}

void MeshCache::Collect() {
    // Once a second is often enough: a freed mesh only holds GPU memory until then.
    if (collectCountdown_-- > 0) return;
    // The next 60 calls only count down and the 61st sweeps. This also overwrites the unsigned
    // counter, which has just wrapped below zero.
    collectCountdown_ = 60;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Desktop
