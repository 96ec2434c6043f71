#pragma once

#include "app/GlApi.h"
#include "app/GlProgram.h"
#include "app/SkyShader.h"

namespace Engine {
class Camera;
}

namespace Desktop {

// The sky behind the scene: the gradient with stars and a ringed planet far away, drawn as one
// triangle over the whole view at the far plane after the opaque meshes, so only the pixels nothing
// covers are shaded (inside the tube that is its far end alone).
class SkyPass {
public:
    SkyPass();
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    // Expects the depth buffer of the opaque meshes bound; leaves depth writes off.
    void Draw(const Engine::Camera& camera, float aspect, const SkyShader::Colors& colors);

private:
    GlProgram program_;
    SkyShader::Uniforms sky_;
    GLuint vao_ = 0;
    GLint forward_ = -1, right_ = -1, up_ = -1, stars_ = -1;
};

}  // namespace Desktop
