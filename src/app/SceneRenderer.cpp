/*
 * Draws the world for one frame with OpenGL: opaque meshes from near to far, the sky, transparent
 * meshes from far to near, then particles as quads that face the camera. Render works out the
 * camera, fog and bend values, has FindPlayingClips note the animation offsets that WorldMatrix
 * adds, and lets Collect cull the meshes and split them into the two lists that DrawMeshes issues.
 * The lists are members refilled each frame, so the order of these calls matters. An OpenGL
 * context must be current from construction to destruction.
 */
#include "app/SceneRenderer.h"

#include "app/AnimatorClips.h"
#include "app/BendShader.h"
#include "app/SkyShader.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Shader.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Desktop {
namespace {

using Engine::Vector3;

// Has no #version line, because WithBend puts one in front together with the bend and sky code
// that this body calls. The bend shifts only x and y, in world space, and the normal stays unbent.
// The lighting takes absolute values, so the normal's sign does not matter: a lit face seen head
// on gets 0.3 + 0.55 = 0.85 before key light, glow and rim. Fog reaches 1 - e^-1, about 63 %, at
// uFogDistance.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform bool uBend;
uniform bool uLit;
uniform float uGlow;
uniform float uRim;
uniform vec3 uCameraPosition;
uniform float uFogDistance;
out float vLight;
out float vRim;
out float vFog;
out vec3 vFogColor;
out float vTrackZ;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    // Where on the track the point lies: fixed to the geometry while the world scrolls past.
    vTrackZ = world.z + _ZOffset;
    if (uBend) world.xy += BendDisplacement(world.z);
    gl_Position = uViewProjection * world;

    // Lit and fogged per vertex: the tube is finely cut into rings for the bend, and a software
    // renderer fills every pixel of a window that the tube covers.
    vec3 toCamera = uCameraPosition - world.xyz;
    float dist = length(toCamera);
    vec3 n = normalize(mat3(uModel) * aNormal);
    // A headlight shows the tube's curvature from inside and out; a fixed key light keeps flat faces apart.
    float facing = abs(dot(n, toCamera / max(dist, 1e-4)));
    float key = abs(dot(n, vec3(0.3419, 0.7815, -0.4396)));
    // A rim lights the edges that face away from the view, as a bubble's do.
    vRim = uRim * (1.0 - facing) * (1.0 - facing);
    vLight = (uLit ? 0.3 + 0.55 * facing + 0.25 * key : 1.0) + uGlow + vRim;
    float f = dist / uFogDistance;
    vFog = 1.0 - exp(-f * f);
    vFogColor = SkyGradient(-toCamera / max(dist, 1e-4));
}
)";

const char* const kMeshFragment = R"(#version 330 core
uniform vec4 uColor;
uniform bool uBend;
in float vLight;
in float vRim;
in float vFog;
in vec3 vFogColor;
in float vTrackZ;
out vec4 fragColor;
void main() {
    float light = vLight;
    if (uBend) {
        // Faint rings every few metres of track show its speed and depth; they fade out where they
        // would flicker.
        float u = vTrackZ / 12.0;
        float aa = fwidth(u);
        float ring = 1.0 - smoothstep(0.05 - aa, 0.05 + aa, abs(fract(u + 0.5) - 0.5));
        light *= 1.0 - 0.22 * ring * clamp(1.0 - 3.0 * aa, 0.0, 1.0);
    }
    fragColor = vec4(mix(uColor.rgb * light, vFogColor, vFog), min(uColor.a * (1.0 + 2.0 * vRim), 1.0));
}
)";

// The corner is added after the view transform, which is what keeps each quad facing the camera.
// Corners lie at ±0.5, so the size is the quad's full side. View space looks along -z, hence the
// minus in vDistance, which is a depth and not the straight-line distance that the mesh shader
// uses for fog.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uCameraPosition;
out vec2 vCorner;
out vec4 vColor;
out float vDistance;
out vec3 vFogColor;
void main() {
    vec4 viewPosition = uView * vec4(aCentreSize.xyz, 1.0);
    vDistance = -viewPosition.z;
    vec3 fromCamera = aCentreSize.xyz - uCameraPosition;
    vFogColor = SkyGradient(fromCamera / max(length(fromCamera), 1e-4));
    viewPosition.xy += aCorner * aCentreSize.w;
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uProjection * viewPosition;
}
)";

// r is 1 on the circle inscribed in the quad and about 1.41 at its corners, so the discard leaves
// a round disc.
const char* const kParticleFragment = R"(#version 330 core
uniform float uFogDistance;
in vec2 vCorner;
in vec4 vColor;
in float vDistance;
in vec3 vFogColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner) * 2.0;
    if (r > 1.0) discard;
    float f = vDistance / uFogDistance;
    float fog = 1.0 - exp(-f * f);
    fragColor = vec4(mix(vColor.rgb, vFogColor, fog), vColor.a * smoothstep(1.0, 0.5, r));
}
)";

// The fog's scale distance as a share of the camera's far plane: at the far plane the fog is complete
// (1 - e^-7), so what the plane cuts off has already melted into the sky.
constexpr float kFogShare = 0.375f;
// Centre (3), size (1) and colour (4). The attribute pointers in the constructor and the values
// DrawParticles appends must keep this layout.
constexpr int kParticleFloats = 8;

// Frustum planes (a, b, c, d with ax + by + cz + d >= 0 inside) of a view-projection matrix.
std::array<Engine::Vector4, 6> FrustumPlanes(const Matrix4& m) {
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z, so each plane
    // is the matrix's last row plus or minus row i. The planes are not normalised; that is enough
    // for Outside, which only needs the sign of a sum scaled alike throughout.
    std::array<Engine::Vector4, 6> planes;
    for (int i = 0; i < 3; ++i)
        for (int sign = 0; sign < 2; ++sign) {
            const float s = sign ? -1.0f : 1.0f;
            planes[static_cast<size_t>(i * 2 + sign)] = {m.at(3, 0) + s * m.at(i, 0), m.at(3, 1) + s * m.at(i, 1),
                                                         m.at(3, 2) + s * m.at(i, 2), m.at(3, 3) + s * m.at(i, 3)};
        }
    return planes;
}

// The radius is how far the box reaches along the plane's normal. For the plane x >= 0, a centre
// at x = -3 with extent 2 gives -3 + 2 = -1 and is outside; with extent 4 it gives 1 and is kept.
// A box beyond a frustum corner may pass all six tests, which costs a draw but never drops a
// visible mesh.
bool Outside(const std::array<Engine::Vector4, 6>& planes, Vector3 centre, Vector3 extents) {
    for (const Engine::Vector4& p : planes) {
        const float distance = p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w;
        const float radius = std::fabs(p.x) * extents.x + std::fabs(p.y) * extents.y + std::fabs(p.z) * extents.z;
        if (distance + radius < 0) return true;
    }
    return false;
}

// The static keeps the id after the first call, so the name is not looked up again for every mesh;
// RimId does the same.
int GlowId() {
    static const int id = Engine::Shader::PropertyToID("_Glow");
    return id;
}

int RimId() {
    static const int id = Engine::Shader::PropertyToID("_Rim");
    return id;
}

// GLSL wants #version before any other code and functions declared before their use, which fixes
// the order of the pieces.
std::string WithBend(const char* body) { return "#version 330 core\n" + BendShader::Glsl() + SkyShader::Glsl() + body; }
std::string WithSky(const char* body) { return "#version 330 core\n" + SkyShader::Glsl() + body; }

}  // namespace

// Members are initialised in the order of their declaration, not of this list, so the two sky
// members must be declared after the programs whose ids they take.
SceneRenderer::SceneRenderer()
    : meshProgram_("mesh", WithBend(kMeshVertex), kMeshFragment),
      particleProgram_("particles", WithSky(kParticleVertex), kParticleFragment),
      meshSky_(meshProgram_.id()),
      particleSky_(particleProgram_.id()) {
    const GLuint mp = meshProgram_.id();
    // The values are matched to mu_'s fields by position, so the order here must follow the
    // struct. A uniform that the linked program does not use gives -1, which glUniform calls
    // ignore.
    mu_ = {glGetUniformLocation(mp, "uModel"),          glGetUniformLocation(mp, "uViewProjection"),
           glGetUniformLocation(mp, "uBend"),           glGetUniformLocation(mp, "uLit"),
           glGetUniformLocation(mp, "uColor"),          glGetUniformLocation(mp, "uCameraPosition"),
           glGetUniformLocation(mp, "uFogDistance"),
           glGetUniformLocation(mp, "uGlow"),           glGetUniformLocation(mp, "uRim")};
    // Render sets these by index, so the order of the names is fixed: 0 to 3 are offset, bend,
    // frequency and camera offset.
    const char* bendNames[4] = {"_ZOffset", "_Bend", "_BendFreq", "_CameraOffset"};
    for (int i = 0; i < 4; ++i) bendUniforms_[i] = glGetUniformLocation(mp, bendNames[i]);
    pView_ = particleProgram_.Uniform("uView");
    pProjection_ = particleProgram_.Uniform("uProjection");
    pCameraPosition_ = particleProgram_.Uniform("uCameraPosition");
    pFogDistance_ = particleProgram_.Uniform("uFogDistance");

    // Two triangles forming a square of side 1 around the origin, which the vertex shader scales
    // by the particle's size.
    const float quad[12] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(2, particleBuffers_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffers_[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffers_[1]);
    const GLsizei stride = kParticleFloats * sizeof(float);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    // A divisor of 1 advances the attribute once per instance, so the quad's six vertices share
    // one particle's values. The vertex array remembers which buffer each pointer refers to, and
    // DrawParticles can refill that buffer without setting the pointers again.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(2, particleBuffers_);
}

bool SceneRenderer::IsBent(const Engine::Material* material) {
    return material && material->shader.find("Bend") != std::string::npos;
}

// Climbs the parents recursively, so a clip offset on an ancestor moves everything below it. The
// offset is added to the local position and thus counts in the parent's space; several entries for
// one transform add up.
Matrix4 SceneRenderer::WorldMatrix(const Engine::Transform* t) const {
    Vector3 position = t->localPosition();
    for (const auto& [animated, offset] : clipOffsets_)
        if (animated == t) position += offset;
    const Matrix4 local = Matrix4::TRS(position, t->localRotation(), t->localScale());
    return t->parent() ? WorldMatrix(t->parent()) * local : local;
}

// Must run before anything calls WorldMatrix in the frame, as that reads the offsets gathered
// here; clearing first drops clips that have stopped.
void SceneRenderer::FindPlayingClips() {
    clipOffsets_.clear();
    for (const auto& object : Engine::World::Current().objects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& component : object->components())
            if (const auto* animator = dynamic_cast<const Engine::Animator*>(component.get()))
                if (const auto offset = AnimatorClips::Offset(*animator))
                    clipOffsets_.emplace_back(object->transform(), *offset);
    }
}

void SceneRenderer::Render(int pixelWidth, int pixelHeight) {
    meshes_.Collect();
    drawn_ = 0;
    triangles_ = 0;
    glViewport(0, 0, pixelWidth, pixelHeight);
    const Engine::Camera* camera = Engine::Camera::main();
    const Engine::Color background = camera ? camera->backgroundColor : Engine::Color{0.05f, 0.05f, 0.08f, 1};
    glClearColor(background.r, background.g, background.b, 1);
    // Comes before the early returns, so that a frame without a camera or a valid program still
    // starts from a cleared picture.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera) {
        // Logged once only, as the flag is never reset here; otherwise the line would repeat every
        // frame.
        if (!reportedNoCamera_) Engine::Log::Info("Renderer: the scene has no main camera; only the UI is drawn");
        reportedNoCamera_ = true;
        return;
    }
    if (!meshProgram_.valid() || !particleProgram_.valid()) return;

    const Engine::Transform* ct = camera->transform();
    // The camera's scale is replaced by one, because RigidInverse needs a pure rotation and
    // translation. The flip of z then turns a point 5 units ahead of the camera from z = 5 to z =
    // -5, the side OpenGL looks towards.
    const Matrix4 view =
        Matrix4::Scale({1, 1, -1}) * Matrix4::TRS(ct->position(), ct->rotation(), Vector3::one()).RigidInverse();
    // The lower bound of 1 avoids a division by zero when the window has no height.
    const float aspect = static_cast<float>(pixelWidth) / static_cast<float>(std::max(pixelHeight, 1));
    const Matrix4 projection =
        Matrix4::Perspective(camera->fieldOfView, aspect, camera->nearClipPlane, camera->farClipPlane);
    const Matrix4 viewProjection = projection * view;
    const BendShader::Globals bend = BendShader::Globals::Current();
    // A far plane at 400 gives 150. The minimum of 1 keeps the shaders from dividing by zero.
    const float fogDistance = std::max(camera->farClipPlane * kFogShare, 1.0f);
    const Vector3 cameraPosition = ct->position();
    const SkyShader::Colors sky = SkyShader::Colors::Current(background);

    FindPlayingClips();
    // The bend's amplitude may be negative, but a culling margin must not be.
    Collect(viewProjection, cameraPosition, std::fabs(bend.bend));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Every mesh is a closed solid whose faces wind one way seen from outside (MeshFactory); the view's
    // mirror of z, from the engine's left-handed space to OpenGL's right-handed one, turns that way
    // clockwise on screen. Culling the faces turned away halves what the tube gives the rasterizer.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glUseProgram(meshProgram_.id());
    glUniformMatrix4fv(mu_.viewProjection, 1, GL_FALSE, viewProjection.m.data());
    glUniform3f(mu_.cameraPosition, cameraPosition.x, cameraPosition.y, cameraPosition.z);
    meshSky_.Set(sky);
    glUniform1f(mu_.fogDistance, fogDistance);
    glUniform1f(bendUniforms_[0], bend.zOffset);
    glUniform1f(bendUniforms_[1], bend.bend);
    glUniform1f(bendUniforms_[2], bend.bendFreq);
    glUniform4f(bendUniforms_[3], bend.cameraOffset.x, bend.cameraOffset.y, bend.cameraOffset.z, bend.cameraOffset.w);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Near to far, so the depth test spares the shading of what is hidden.
    std::sort(opaque_.begin(), opaque_.end(), [](const Draw& a, const Draw& b) { return a.distance < b.distance; });
    DrawMeshes(opaque_);
    glDisable(GL_CULL_FACE);
    // Transparent meshes blend with what the frame already holds, so the sky has to be there
    // before them.
    sky_.Draw(*camera, aspect, sky);
    glEnable(GL_CULL_FACE);
    // The sky pass may have left another program bound. The uniforms set above belong to the mesh
    // program and still hold.
    glUseProgram(meshProgram_.id());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still tested against the opaque depth but write none, so they
    // cannot hide one another. Blending depends on the order, hence the sort from far to near.
    glDepthMask(GL_FALSE);
    std::sort(transparent_.begin(), transparent_.end(), [](const Draw& a, const Draw& b) { return a.distance > b.distance; });
    DrawMeshes(transparent_);

    glDisable(GL_CULL_FACE);
    glUseProgram(particleProgram_.id());
    // Uniforms belong to one program, so the sky, camera position and fog are set again for this
    // one.
    particleSky_.Set(sky);
    glUniform3f(pCameraPosition_, cameraPosition.x, cameraPosition.y, cameraPosition.z);
    glUniform1f(pFogDistance_, fogDistance);
    DrawParticles(view, projection);

    // glClear obeys the depth mask: with it left off, the next frame's depth clear would do
    // nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

void SceneRenderer::Collect(const Matrix4& viewProjection, Vector3 cameraPosition, float bendMargin) {
    opaque_.clear();
    transparent_.clear();
    const auto planes = FrustumPlanes(viewProjection);
    // How far the bend can move a vertex from where its object stands: |x| <= 4 and |y| <= 2 times the
    // amplitude at any z, minus the same at the camera.
    const Vector3 bendExtents{8 * bendMargin, 4 * bendMargin, 0};
    for (const auto& object : Engine::World::Current().objects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            const auto* renderer = dynamic_cast<const Engine::MeshRenderer*>(component.get());
            if (!renderer || !renderer->enabled()) continue;
            const auto* filter = object->GetComponent<Engine::MeshFilter>();
            if (!filter || !filter->sharedMesh) continue;
            const Engine::Material* material = renderer->sharedMaterial.get();
            const bool bent = IsBent(material);
            const Engine::Bounds bounds = renderer->bounds();
            // A mesh whose bounds were never computed cannot be culled safely.
            const bool boundsKnown = filter->sharedMesh->bounds.extents != Vector3::zero();
            // The vertex shader does the bending, so the bounds do not include it. Without the
            // wider extents a bent mesh could vanish while part of it is still in view.
            if (boundsKnown && Outside(planes, bounds.center, bent ? bounds.extents + bendExtents : bounds.extents))
                continue;
            // Asked for only after culling, so a mesh out of view is not requested from the cache
            // in this frame.
            const MeshCache::GpuMesh* mesh = meshes_.Get(filter->sharedMesh);
            if (!mesh) continue;
            const Engine::Color color = material ? material->color() : Engine::Color{0.7f, 0.7f, 0.7f, 1};
            // A mesh without a material is drawn lit, in plain grey.
            const bool lit = !material || material->shader.find("Unlit") == std::string::npos;
            const float glow = material ? material->GetFloat(GlowId()) : 0.0f;
            const float rim = material ? material->GetFloat(RimId()) : 0.0f;
            // The distance to the bounds' centre is the sort key for both lists. An alpha of 0.999
            // or more counts as opaque, so a rounding error just below 1 does not push a solid
            // mesh into the blended pass.
            Draw draw{mesh, WorldMatrix(object->transform()), color, glow, rim, bent, lit,
                      Vector3::Distance(bounds.center, cameraPosition)};
            (color.a < 0.999f ? transparent_ : opaque_).push_back(draw);
        }
    }
}

// Expects the mesh program to be bound with its per-frame uniforms set; only the values that
// differ between meshes are set here.
void SceneRenderer::DrawMeshes(const std::vector<Draw>& draws) {
    for (const Draw& d : draws) {
        glUniformMatrix4fv(mu_.model, 1, GL_FALSE, d.model.m.data());
        glUniform4f(mu_.color, d.color.r, d.color.g, d.color.b, d.color.a);
        glUniform1f(mu_.glow, d.glow);
        glUniform1f(mu_.rim, d.rim);
        glUniform1i(mu_.bend, d.bent ? 1 : 0);
        glUniform1i(mu_.lit, d.lit ? 1 : 0);
        glBindVertexArray(d.mesh->vao);
        glDrawElements(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawn_;
        triangles_ += d.mesh->indexCount / 3;
    }
}

// Puts the particles of all active systems into one array and draws them with a single instanced
// call. The particle program must already be bound.
void SceneRenderer::DrawParticles(const Matrix4& view, const Matrix4& projection) {
    particleData_.clear();
    for (const auto& object : Engine::World::Current().objects()) {
        if (!object->activeInHierarchy()) continue;
        const auto* system = object->GetComponent<Engine::ParticleSystem>();
        if (!system || !system->enabled() || system->particleCount() == 0) continue;
        const bool local = system->simulationSpace == Engine::ParticleSystem::SimulationSpace::Local;
        // Local particles follow their object, clip offsets included; the others already hold
        // world positions.
        const Matrix4 model = local ? WorldMatrix(object->transform()) : Matrix4::Identity();
        for (const Engine::Particle& p : system->particles()) {
            const Vector3 centre = local ? model.MultiplyPoint(p.position) : p.position;
            // The last fifth of a particle's life fades it out instead of popping.
            const float life = p.startLifetime > 0 ? p.remainingLifetime / p.startLifetime : 1.0f;
            const float fade = std::clamp(life * 5, 0.0f, 1.0f);
            particleData_.insert(particleData_.end(),
                                 {centre.x, centre.y, centre.z, p.size, p.color.r, p.color.g, p.color.b, p.color.a * fade});
        }
    }
    if (particleData_.empty()) return;
    glUniformMatrix4fv(pView_, 1, GL_FALSE, view.m.data());
    glUniformMatrix4fv(pProjection_, 1, GL_FALSE, projection.m.data());
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffers_[1]);
    // Allocates the buffer's storage anew each frame, so it fits whatever number of particles
    // there is.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(float)), particleData_.data(),
                 GL_STREAM_DRAW);
    const auto count = static_cast<GLsizei>(particleData_.size() / kParticleFloats);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
    ++drawn_;
    triangles_ += 2 * count;
}

}  // namespace Desktop
