#include "platform/core/World.h"
#include "platform/io/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

// Refers to parts of its own tree, to the outside, and to a sibling made after it.
class Linker : public Component {
public:
    Ref<Transform> child;
    Ref<GameObject> outside;
    Ref<Component> later;
    Component* raw = nullptr;
    std::vector<Ref<GameObject>> mixed;
    int counted = 0;  // not declared: a copy starts from the default

    ENGINE_FIELDS(Linker, Component, child, outside, later, raw, mixed);
};

class Marker : public Component {
    ENGINE_FIELDS(Marker, Component);
};

// Adds a field but no list of its own: copying it by its base's list would lose `extra`.
class Undeclared : public Marker {
public:
    int extra = 0;
};

TEST(CopyFields, ReferencesIntoTheTreeFollowTheCopyOthersStay) {
    World world;
    GameObject* outsider = GameObject::Create("Outsider");
    GameObject* root = GameObject::Create("Root");
    GameObject* kid = GameObject::Create("Kid", root->transform());
    auto* linker = root->AddComponent<Linker>();
    auto* marker = kid->AddComponent<Marker>();  // after the linker, so its copy is made later too
    linker->child = kid->transform();
    linker->outside = outsider;
    linker->later = marker;
    linker->raw = marker;
    linker->mixed = {kid, outsider, nullptr};
    linker->counted = 5;

    GameObject* copy = Instantiate(root);
    auto* c = copy->GetComponent<Linker>();
    GameObject* kidCopy = copy->transform()->Find("Kid")->gameObject();
    EXPECT_EQ(c->child.get(), kidCopy->transform());
    EXPECT_EQ(c->outside.get(), outsider);
    EXPECT_EQ(c->later.get(), kidCopy->GetComponent<Marker>());
    EXPECT_EQ(c->raw, kidCopy->GetComponent<Marker>());
    ASSERT_EQ(c->mixed.size(), 3u);
    EXPECT_EQ(c->mixed[0].get(), kidCopy);
    EXPECT_EQ(c->mixed[1].get(), outsider);
    EXPECT_EQ(c->mixed[2].get(), nullptr);
    EXPECT_EQ(c->counted, 0);
    EXPECT_EQ(linker->child.get(), kid->transform());  // the template is untouched
}

TEST(CopyFields, ATypeWithoutItsOwnListIsLeftOutOfCopiesWithAnError) {
    World world;
    LogCapture log;
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<Undeclared>()->extra = 3;
    root->AddComponent<Marker>();
    static_assert(!CopyableComponent<Undeclared>);

    GameObject* copy = Instantiate(root);
    EXPECT_EQ(copy->GetComponent<Undeclared>(), nullptr);
    EXPECT_NE(copy->GetComponent<Marker>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be copied"));
}

}  // namespace
