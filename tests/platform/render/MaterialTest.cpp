/*
 * Checks that renderers share one material object, so a colour change is seen through each of
 * them, and that float properties can be reached by name or by id.
 */
#include "platform/render/Material.h"

#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;

namespace {

TEST(MaterialTest, PaintingASharedMaterialReachesEveryRendererAndCopy) {
    World world;
    auto obstacles = std::make_shared<Material>("Obstacles", "Tunnel/Bent");
    GameObject* a = GameObject::Create("a");
    a->AddComponent<MeshRenderer>()->sharedMaterial = obstacles;
    GameObject* b = GameObject::Create("b");
    b->AddComponent<MeshRenderer>()->sharedMaterial = obstacles;
    // Copied before the painting, so the new colour can reach the copy only through a shared
    // material.
    GameObject* copy = Instantiate(a);

    obstacles->SetColor({1, 0, 0, 1});

    for (GameObject* go : {a, b, copy}) {
        // Looked up by the base type, which finds the MeshRenderer added above.
        const auto* renderer = go->GetComponent<Renderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->sharedMaterial, obstacles) << go->name;
        EXPECT_EQ(renderer->sharedMaterial->color(), (Color{1, 0, 0, 1})) << go->name;
    }
}

TEST(MaterialTest, FloatPropertiesByNameAndIdAreTheSame) {
    Material m("m", "Standard");
    EXPECT_EQ(m.color(), Color::white());
    EXPECT_EQ(m.GetFloat("_Glow"), 0.0f);
    // Reading an unset property gives 0 but does not create it.
    EXPECT_FALSE(m.HasFloat(Shader::PropertyToID("_Glow")));

    m.SetFloat("_Glow", 0.5f);
    m.SetFloat(Shader::PropertyToID("_Glow"), 0.75f);
    m.SetFloat("_Other", 2);
    // The write by id replaced the earlier 0.5 written by name, so both lead to the same value.
    EXPECT_EQ(m.GetFloat(Shader::PropertyToID("_Glow")), 0.75f);
    EXPECT_EQ(m.GetFloat("_Other"), 2.0f);
    EXPECT_TRUE(m.HasFloat(Shader::PropertyToID("_Glow")));
}

}  // namespace
