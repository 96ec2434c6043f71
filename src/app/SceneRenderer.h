#pragma once

#include "app/GlProgram.h"
#include "app/Matrix4.h"
#include "app/MeshCache.h"
#include "app/SkyPass.h"
#include "app/SkyShader.h"
#include "platform/math/Color.h"

#include <memory>
#include <vector>

namespace Engine {
class Camera;
class Material;
class MeshRenderer;
class Transform;
}  // namespace Engine

namespace Desktop {

// Draws the current world's render model from its main camera: every enabled mesh renderer in its
// shared material's colour, lit by a headlight and fogged with distance into the sky behind it (see
// SkyShader, SkyPass) so the tube reads in depth. Materials whose shader name contains "Bend" (the tunnel and its blocks) are bent
// in the vertex shader by the four shader globals; others (the vehicle, objects that follow the bend
// in code) are drawn where they stand; "Unlit" ones skip the lighting, a material's "_Glow" adds
// light of its own and its "_Rim" lights and thickens the edges seen side on. Animators' clips are played on top of the placements (AnimatorClips). Particles are
// drawn as camera-facing discs.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears to the camera's background and draws the scene into the current framebuffer.
    void Render(int pixelWidth, int pixelHeight);

    static bool IsBent(const Engine::Material* material);
    // The transform's placement, with the clips its animators play (see AnimatorClips).
    Matrix4 WorldMatrix(const Engine::Transform* transform) const;

    int drawnLastFrame() const { return drawn_; }
    int64_t trianglesLastFrame() const { return triangles_; }

private:
    struct Draw {
        const MeshCache::GpuMesh* mesh;
        Matrix4 model;
        Engine::Color color;
        float glow;  // the material's "_Glow": light of its own, added to the lighting
        float rim;   // the material's "_Rim": light and opacity at the edges seen side on
        bool bent;
        bool lit;
        float distance;  // from the camera, to sort what is see-through
    };

    void FindPlayingClips();
    void Collect(const Matrix4& viewProjection, Engine::Vector3 cameraPosition, float bendMargin);
    void DrawMeshes(const std::vector<Draw>& draws);
    void DrawParticles(const Matrix4& view, const Matrix4& projection);

    GlProgram meshProgram_;
    GlProgram particleProgram_;
    SkyShader::Uniforms meshSky_, particleSky_;
    SkyPass sky_;
    MeshCache meshes_;
    std::vector<Draw> opaque_, transparent_;
    std::vector<std::pair<const Engine::Transform*, Engine::Vector3>> clipOffsets_;  // this frame's playing clips
    std::vector<float> particleData_;
    GLuint particleVao_ = 0;
    GLuint particleBuffers_[2] = {0, 0};  // the unit quad, the per-particle stream
    int drawn_ = 0;
    int64_t triangles_ = 0;
    bool reportedNoCamera_ = false;

    struct Uniforms {
        GLint model, viewProjection, bend, lit, color, cameraPosition, fogDistance, glow, rim;
    } mu_{};
    GLint bendUniforms_[4] = {-1, -1, -1, -1};
    GLint pView_ = -1, pProjection_ = -1, pCameraPosition_ = -1, pFogDistance_ = -1;
};

}  // namespace Desktop
