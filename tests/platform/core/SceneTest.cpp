/*
 * Tests copying object trees, reloading scenes, looking up objects and components, sending
 * messages by name and changing parents. Each test builds its own World, which becomes the current
 * one that GameObject::Create and the static lookups work on. The small components record what
 * happened to them in plain fields, such as how often they woke or which value a message carried.
 * Most of the setup depends on order, since a component added to an active object wakes at once.
 */
#include "platform/core/World.h"
#include "platform/core/WorldSingleton.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class Spinner : public Component {
public:
    float speed = 1;
    int awakes = 0;
    Ref<Transform> blade;  // looked up in Awake, so a copy finds its own
    void Awake() override {
        ++awakes;
        blade = transform()->Find("Blade");
    }
    // The fields named here are the ones a copy takes over. With awakes among them, a copy goes on
    // counting from its original's number, not from zero.
    ENGINE_FIELDS(Spinner, Component, speed, awakes, blade);
};

// A manager that keeps the first instance across scene loads; later copies destroy themselves.
class Keeper : public Component {
public:
    static Keeper* instance() { return WorldSingleton<Keeper>::Instance(); }
    void Awake() override { WorldSingleton<Keeper>::Claim(this, {.survivesSceneLoads = true}); }
};

class Shaker : public Component {
public:
    float received = -1;
    int pings = 0;
    // SendMessage finds methods by the names registered here. A Message receives the float that
    // was sent, an Operation takes no argument.
    Shaker() {
        Message("Shake", &Shaker::Shake);
        Operation("Ping", &Shaker::Ping);
    }
    void Shake(float amount) { received = amount; }
    void Ping() { ++pings; }
};

}  // namespace

TEST(Scene, InstantiateCopiesTheTreeWithSettingsAndCreatesTheCopyAtOnce) {
    World world;
    GameObject* original = GameObject::Create("Block");
    original->layer = 8;
    original->transform()->SetPosition({1, 2, 3});
    // Created before the original gets its Spinner, because Awake looks for "Blade" as soon as the
    // component is added.
    GameObject* blade = GameObject::Create("Blade", original->transform());
    blade->transform()->SetLocalPosition({0, 5, 0});
    GameObject* off = GameObject::Create("Off", original->transform());
    // Inactive before its Spinner is added, so that Spinner has not woken and its awakes is still
    // 0 when the tree is copied.
    off->SetActive(false);
    off->AddComponent<Spinner>();
    auto* s = original->AddComponent<Spinner>();
    s->speed = 7;
    s->awakes = 0;  // copied as it stands, then counted up by the copy's own creation

    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition({10, 0, 0});
    GameObject* copy = Instantiate(original, holder->transform());
    auto* cs = copy->GetComponent<Spinner>();
    ASSERT_NE(cs, nullptr);
    EXPECT_NE(cs, s);
    EXPECT_EQ(cs->speed, 7);
    EXPECT_EQ(cs->awakes, 1);  // the copy's creation ran inside Instantiate
    EXPECT_EQ(copy->name, "Block(Clone)");
    EXPECT_EQ(copy->layer, 8);
    // The copy's own Awake has looked up its own blade, so the reference must lead into the new
    // tree and not back to the original.
    EXPECT_EQ(cs->blade.get(), copy->transform()->Find("Blade"));
    EXPECT_NE(cs->blade.get(), blade->transform());
    EXPECT_EQ(copy->transform()->position(), (Vector3{11, 2, 3}));  // local placement kept under the new parent
    // The holder's x of 10 plus the original's 1 gives 11, and the blade's local y of 5 on top of
    // 2 gives 7.
    EXPECT_EQ(copy->transform()->Find("Blade")->position(), (Vector3{11, 7, 3}));
    GameObject* offCopy = copy->transform()->Find("Off")->gameObject();
    EXPECT_FALSE(offCopy->activeSelf());
    EXPECT_EQ(offCopy->GetComponent<Spinner>()->awakes, 0);  // inactive copies wait
}

TEST(Scene, ReloadKeepsPersistentObjectsAndDuplicatesDestroyThemselves) {
    World world;
    int builds = 0;
    world.LoadScene([&] {
        ++builds;
        GameObject::Create("Keeper")->AddComponent<Keeper>();
        GameObject::Create("Tunnel");
    });
    Keeper* first = Keeper::instance();
    ASSERT_NE(first, nullptr);
    // A Ref and not a pointer, so it reads empty once the reload has removed this object, while a
    // fresh lookup by name finds the rebuilt one.
    Ref<GameObject> tunnel = GameObject::Find("Tunnel");
    ASSERT_TRUE(tunnel);

    // This only asks for the reload. The first Step ends by running the loader again, so builds
    // becomes 2 and a second Keeper wakes, finds the place taken and destroys itself. Destruction
    // waits for an end of frame too, hence the second Step before the count of one.
    world.ReloadScene();
    world.Step(0.02f);  // the reload happens at the end of the frame
    world.Step(0.02f);  // and the duplicate's self-destruction at the end of the next
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(tunnel);
    EXPECT_TRUE(GameObject::Find("Tunnel"));
    EXPECT_EQ(Keeper::instance(), first);
    EXPECT_EQ(world.FindObjectsOfType<Keeper>().size(), 1u);
}

TEST(Scene, FindingComponentsAndObjects) {
    World world;
    GameObject* root = GameObject::Create("Canvas");
    GameObject* menu = GameObject::Create("MainMenu", root->transform());
    GameObject* panel = GameObject::Create("Panel", menu->transform());
    GameObject* bar = GameObject::Create("BarFill", panel->transform());
    auto* deep = bar->AddComponent<Shaker>();
    auto* top = root->AddComponent<Spinner>();

    // A path given to a transform starts below that transform, while GameObject::Find takes a lone
    // name or a path that begins at the root object.
    EXPECT_EQ(menu->transform()->Find("Panel/BarFill"), bar->transform());
    EXPECT_EQ(menu->transform()->Find("Panel/Missing"), nullptr);
    EXPECT_EQ(GameObject::Find("MainMenu"), menu);
    EXPECT_EQ(GameObject::Find("Canvas/MainMenu/Panel"), panel);
    EXPECT_EQ(root->GetComponentInChildren<Shaker>(), deep);
    EXPECT_EQ(bar->GetComponentInParent<Spinner>(), top);
    EXPECT_EQ(FindObjectOfType<Shaker>(), deep);

    // The panel and the bar go inactive along with the menu. Lookups then skip the Shaker unless
    // true is passed to include inactive objects.
    menu->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Shaker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Shaker>(true), deep);
    EXPECT_EQ(FindObjectOfType<Shaker>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Shaker>(true), deep);
    EXPECT_EQ(GameObject::Find("MainMenu"), nullptr);  // only active objects are found by name
    // These are the Spinner on the root and the Shaker on the bar; the transforms of the four
    // objects are not part of the result.
    EXPECT_EQ(root->GetComponentsInChildren<Component>(true).size(), 2u);
}

TEST(Scene, SendMessageReachesReceiversAndNeedsNone) {
    World world;
    GameObject* camera = GameObject::Create("Main Camera");
    auto* shaker = camera->AddComponent<Shaker>();
    camera->AddComponent<Spinner>();  // has no such message: fine
    camera->SendMessage("Shake", 0.5f);
    camera->SendMessage("Ping", 1.0f);  // an operation without an argument also answers
    camera->SendMessage("Nothing", 1.0f);
    EXPECT_EQ(shaker->received, 0.5f);
    EXPECT_EQ(shaker->pings, 1);
    // An object without components has nobody to answer, and the call must simply pass.
    GameObject::Create("bare")->SendMessage("Shake", 1.0f);
}

TEST(Scene, ReparentingIntoAnInactiveParentDeactivates) {
    World world;
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    GameObject* go = GameObject::Create("go");
    auto* s = go->AddComponent<Spinner>();
    EXPECT_TRUE(s->isActiveAndEnabled());
    // SetActive is not called on this object: its activity follows the new parent and comes back
    // when it has no parent again.
    go->transform()->SetParent(hidden->transform());
    EXPECT_FALSE(s->isActiveAndEnabled());
    go->transform()->SetParent(nullptr);
    EXPECT_TRUE(s->isActiveAndEnabled());
}
