/*
 * Paints the sky as one triangle whose fragment shader turns each pixel into a view direction,
 * colours it by the shared gradient and, when the star amount is above zero, adds a planet and
 * stars. The constructor joins the shader text and looks up the uniform locations; Draw works out
 * the view's axes from the camera and uploads them with the colours. Draw has to run after the
 * opaque meshes have written their depth, because the triangle lies at the far plane and shows
 * only where nothing nearer was drawn.
 */
#include "app/SkyPass.h"

#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"

#include <cmath>

namespace Desktop {
namespace {

// The corners (-1, -1), (3, -1) and (-1, 3) come from gl_VertexID alone, so no vertex buffer is
// needed, and what lies outside the view is clipped. With z and w both 1 the depth is 1 after the
// division.
const char* const kVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    // One triangle covering the view, at the far plane.
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = corner;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// This body has no version line, because the constructor puts one first and then
// SkyShader::Glsl(), which declares SkyGradient, uSkyHorizon and uSkyNadir used here. With uStars
// at 1 a cell holds a star when its hash is at most 0.12, and the brightness rises with that hash
// from 0.35 to 0.95.
const char* const kFragment = R"(
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform float uStars;
in vec2 vNdc;
out vec4 fragColor;

float Hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

// Points of light fixed in the sky: at most one per cell of a grid around the viewer.
float Stars(vec3 direction) {
    vec3 p = direction * 90.0;
    vec3 cell = floor(p);
    float h = Hash(cell);
    if (h > 0.12 * uStars) return 0.0;
    vec3 star = cell + 0.5 + (vec3(Hash(cell + 1.7), Hash(cell + 3.1), Hash(cell + 5.3)) - 0.5) * 0.5;
    float glow = smoothstep(0.3, 0.0, length(p - star));
    // Fewer and fainter near the horizon's haze.
    return glow * (0.35 + 5.0 * h / max(uStars, 0.01)) * smoothstep(0.04, 0.35, abs(direction.y));
}

// A ringed planet far ahead and above, lit from the side; its colours come from the sky's own.
vec3 Planet(vec3 direction, vec3 sky) {
    const vec3 centre = normalize(vec3(0.16, 0.30, 1.0));
    const float radius = 0.085;
    vec3 east = normalize(cross(vec3(0.0, 1.0, 0.0), centre));
    vec3 north = cross(centre, east);
    vec2 q = vec2(dot(direction, east), dot(direction, north)) / radius;
    if (dot(direction, centre) < 0.0) return sky;
    float r2 = dot(q, q);
    // The ring's plane, tilted and seen nearly edge on.
    vec2 t = vec2(0.94 * q.x + 0.34 * q.y, -0.34 * q.x + 0.94 * q.y);
    float ringRadius = length(vec2(t.x, t.y * 3.4));
    float ring = smoothstep(1.35, 1.45, ringRadius) * smoothstep(2.05, 1.9, ringRadius);
    vec3 colour = sky;
    bool body = r2 < 1.0;
    if (body) {
        vec3 n = vec3(q, sqrt(1.0 - r2));
        float light = clamp(dot(n, normalize(vec3(-0.65, 0.45, 0.6))), 0.0, 1.0);
        vec3 lit = uSkyHorizon * 1.7 + vec3(0.08);
        vec3 body = mix(uSkyNadir * 0.6, lit, light);
        // Faint bands across it.
        body *= 0.9 + 0.1 * sin((q.y * 0.8 + q.x * 0.3) * 14.0);
        colour = mix(body, sky, smoothstep(0.96, 1.0, r2));
    }
    // The ring passes behind the planet above its centre line and in front of it below.
    if (!body || t.y < 0.0) colour = mix(colour, uSkyHorizon * 1.4 + vec3(0.1), ring * 0.7);
    return colour;
}

void main() {
    vec3 direction = normalize(uForward + vNdc.x * uRight + vNdc.y * uUp);
    vec3 colour = SkyGradient(direction);
    if (uStars > 0.0) {
        colour = Planet(direction, colour);
        colour += vec3(0.9, 0.92, 1.0) * Stars(direction);
    }
    fragColor = vec4(colour, 1.0);
}
)";

}  // namespace

// sky_ looks up its locations through program_.id(), so program_ has to stay declared before sky_
// in the class.
SkyPass::SkyPass()
    : program_("sky", kVertex, "#version 330 core\n" + SkyShader::Glsl() + kFragment), sky_(program_.id()) {
    forward_ = program_.Uniform("uForward");
    right_ = program_.Uniform("uRight");
    up_ = program_.Uniform("uUp");
    stars_ = program_.Uniform("uStars");
    // The core profile needs a vertex array bound to draw, even one without attributes.
    glGenVertexArrays(1, &vao_);
}

SkyPass::~SkyPass() { glDeleteVertexArrays(1, &vao_); }

void SkyPass::Draw(const Engine::Camera& camera, float aspect, const SkyShader::Colors& colors) {
    if (!program_.valid()) return;
    const Engine::Transform* t = camera.transform();
    // The view's corners as directions: forward plus the half extents of the view at unit distance.
    const float halfHeight = std::tan(camera.fieldOfView * 0.5f * Engine::Mathf::Deg2Rad);
    const Engine::Vector3 forward = t->forward();
    // At a 60 degree field of view halfHeight is about 0.577, and at an aspect of 2 right is
    // scaled by about 1.155. vNdc (1, 1) then gives forward + right + up, the view's upper right
    // corner.
    const Engine::Vector3 right = t->right() * (halfHeight * aspect);
    const Engine::Vector3 up = t->up() * halfHeight;
    glUseProgram(program_.id());
    glUniform3f(forward_, forward.x, forward.y, forward.z);
    glUniform3f(right_, right.x, right.y, right.z);
    glUniform3f(up_, up.x, up.y, up.z);
    glUniform1f(stars_, colors.stars);
    // glUniform writes to the program in use, so this has to follow glUseProgram.
    sky_.Set(colors);
    // Where the depth buffer still holds 1, the triangle's own depth, GL_LESS would reject the
    // sky.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LESS);
}

}  // namespace Desktop
