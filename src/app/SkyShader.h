#pragma once

#include "app/GlApi.h"
#include "platform/math/Color.h"

#include <string>

namespace Desktop {

// The sky's gradient as the game publishes it (SkyColors): a zenith, a horizon and a nadir colour by
// the world's up. Everything that fades into the distance (meshes, particles) takes its fog colour from
// the same gradient in the direction it is seen, so a far object melts into the sky behind it. A scene
// that publishes no sky (alpha 0) gets a plain one in its camera's background colour.
class SkyShader {
public:
    struct Colors {
        Engine::Color zenith, horizon, nadir;
        float stars = 0;  // 0 to 1

        // The current world's sky, or a plain sky of `background`.
        static Colors Current(Engine::Color background);
    };

    // Uniform declarations and `vec3 SkyGradient(vec3 direction)` (direction of unit length) in GLSL 3.30.
    static std::string Glsl();

    // The gradient's uniforms in one program.
    class Uniforms {
    public:
        explicit Uniforms(GLuint program);
        void Set(const Colors& colors) const;

    private:
        GLint zenith_, horizon_, nadir_;
    };
};

}  // namespace Desktop
