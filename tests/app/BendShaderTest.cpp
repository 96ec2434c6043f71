#include "app/BendShader.h"

#include "platform/core/World.h"
#include "world/LevelManager.h"
#include "platform/render/Shader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using Desktop::BendShader;

namespace {

struct BendCase {
    float zOffset, bend, bendFreq, z;
    float x, y;  // worked out in double precision
};

TEST(BendShaderTest, OffsetFollowsTheTunnelFormula) {
    const BendCase cases[] = {
        {0, 10, 0.1f, 0, 10, 0},
        {0, 10, 0.1f, 250, 10.57332f, 0.4165758f},
        {1500, 10, 0.1f, 0, 10.47708f, -0.944495f},
        {1500, 10, 0.1f, -40, 10.91158f, -0.4349191f},
        {12345.5f, 7.5f, 0.2f, 480, 14.92681f, 2.866029f},
        {200000, 10, 0.1f, 100, 4.613131f, 0.1153224f},
    };
    for (const BendCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "zOffset " << c.zOffset << " z " << c.z);
        const Engine::Vector3 o = BendShader::Offset({c.zOffset, c.bend, c.bendFreq, {}}, c.z);
        EXPECT_NEAR(o.x, c.x, 2e-4f);
        EXPECT_NEAR(o.y, c.y, 2e-4f);
        EXPECT_EQ(o.z, 0);
    }
}

// The shader's formula, step for step in single precision, is the scroller's own: bit for bit, over
// the distances a long run reaches.
TEST(BendShaderTest, OffsetIsTheScrollersCalcOffsetBitForBit) {
    Engine::World world;
    auto* scroller = Engine::GameObject::Create("Scroller")->AddComponent<Quillfen::Vorlane::LevelManager>();
    const std::pair<float, float> amplitudes[] = {{10, 0.1f}, {7.5f, 0.23f}, {0, 1}};
    for (const auto& [bend, freq] : amplitudes)
        for (const float zOffset : {0.0f, 20.0f, 1234.5f, 98765.4f})
            for (const float z : {-30.0f, 0.0f, 0.5f, 17.25f, 250.0f, 499.9f}) {
                scroller->bendAmp = bend;
                scroller->bendFreq = freq;
                scroller->zOffset = zOffset;
                const Engine::Vector3 expected = scroller->CalcOffset(z);
                const Engine::Vector3 actual = BendShader::Offset({zOffset, bend, freq, {}}, z);
                EXPECT_EQ(actual, expected) << "bend " << bend << " freq " << freq << " zOffset " << zOffset << " z " << z;
            }
}

TEST(BendShaderTest, NothingMovesAtTheCameraAndNothingWithoutABend) {
    BendShader::Globals g{1500, 10, 0.1f, {}};
    const Engine::Vector3 atCamera = BendShader::Offset(g, 0);
    g.cameraOffset = {atCamera.x, atCamera.y, atCamera.z, 0};
    EXPECT_EQ(BendShader::Displacement(g, 0), (Engine::Vector2{0, 0}));
    // Far ahead the tunnel is displaced, but the constant bendAmp of x cancels out.
    const Engine::Vector2 ahead = BendShader::Displacement(g, 300);
    EXPECT_GT(std::abs(ahead.x) + std::abs(ahead.y), 0.1f);
    EXPECT_LT(std::abs(ahead.x), 8 * g.bend);

    // After the scroller is destroyed the globals read bend 0, frequency 1: a straight tube.
    const BendShader::Globals straight{0, 0, 1, {}};
    EXPECT_EQ(BendShader::Displacement(straight, 123), (Engine::Vector2{0, 0}));
}

TEST(BendShaderTest, ReadsTheFourGlobalsOfTheCurrentWorld) {
    Engine::World world;
    Engine::Shader::SetGlobalFloat("_ZOffset", 42);
    Engine::Shader::SetGlobalFloat("_Bend", 10);
    Engine::Shader::SetGlobalFloat("_BendFreq", 0.1f);
    Engine::Shader::SetGlobalVector("_CameraOffset", {1, 2, 3, 0});
    const BendShader::Globals g = BendShader::Globals::Current();
    EXPECT_EQ(g.zOffset, 42);
    EXPECT_EQ(g.bend, 10);
    EXPECT_EQ(g.bendFreq, 0.1f);
    EXPECT_EQ(g.cameraOffset, (Engine::Vector4{1, 2, 3, 0}));
}

// The GLSL is generated from the same constants the CPU uses; each literal must read back as exactly
// that float, or the shader would bend the tunnel away from where the game's code thinks it is.
TEST(BendShaderTest, GlslCarriesTheExactConstantsAndTheFourGlobals) {
    const std::string glsl = BendShader::Glsl();
    for (const char* name : {"uniform float _ZOffset;", "uniform float _Bend;", "uniform float _BendFreq;",
                             "uniform vec4 _CameraOffset;", "vec2 BendDisplacement(float worldZ)"})
        EXPECT_NE(glsl.find(name), std::string::npos) << name;

    const auto literalAfter = [&](const std::string& prefix) {
        const size_t at = glsl.find(prefix);
        EXPECT_NE(at, std::string::npos) << prefix;
        return at == std::string::npos ? 0.0f : std::strtof(glsl.c_str() + at + prefix.size(), nullptr);
    };
    EXPECT_EQ(literalAfter("_BendFreq * "), BendShader::kFrequencyScale);
    EXPECT_EQ(literalAfter("float b = sin("), BendShader::kHarmonicB);
    EXPECT_EQ(literalAfter("float c = sin("), BendShader::kHarmonicC);
    EXPECT_EQ(literalAfter("float d = sin("), BendShader::kHarmonicD);
    EXPECT_NE(glsl.find("_Bend * (d + (c * (a * b) + 1.0 - a * c))"), std::string::npos);
    EXPECT_NE(glsl.find("_Bend * (c * b - a * d)"), std::string::npos);
    EXPECT_NE(glsl.find("CalcOffset(worldZ).xy - _CameraOffset.xy"), std::string::npos);
}

}  // namespace
