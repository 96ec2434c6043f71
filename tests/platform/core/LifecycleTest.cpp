/*
 * Tests which hooks a world calls on its components, in which order and at what moment. Recorders
 * append "label.Hook" strings to one shared list, and a test takes that list after an action to
 * compare it with the exact sequence it expects. GameObject::Create is given no world, so objects
 * land in the current one, which is the fixture's unless a test builds another. Destruction takes
 * effect in EndFrame, which Step includes and Update leaves out, so the choice between them
 * decides whether a test looks at a frame before or after its end.
 */
#include "platform/core/World.h"
#include "platform/io/LogCapture.h"
#include "support/AllocationProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// One list for all recorders, so the order between components shows as well as the order within
// one. It outlives a single test, which is why SetUp empties it.
std::vector<std::string> g_calls;

// Records every hook it receives, tagged with its label.
class Recorder : public Component {
public:
    explicit Recorder(std::string l = "r") : label(std::move(l)) {}
    std::string label;

    void Awake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
    void Start() override { g_calls.push_back(label + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(label + ".FixedUpdate"); }
    void Update() override { g_calls.push_back(label + ".Update"); }
    void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};

class Early : public Recorder {
public:
    using Recorder::Recorder;
    // Lower values run first. A plain Recorder declares no such constant and is expected between
    // -100 and 100.
    static constexpr int ExecutionOrder = -100;
};

class Late : public Recorder {
public:
    using Recorder::Recorder;
    static constexpr int ExecutionOrder = 100;
};

// Leaves g_calls alone, so it can sit beside a Recorder without changing the expected lists.
class OnlyStart : public Component {
public:
    int starts = 0;
    void Start() override { ++starts; }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    // Hands over the calls made since the last Take and leaves the list empty, so an expectation
    // covers just the actions in between. A bare Take() discards the hooks of the setup.
    std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
    World world;
};

}  // namespace

TEST_F(LifecycleTest, HooksRunInEngineOrderOverALife) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));  // at once: not loading a scene

    world.Step(0.02f);  // exactly one fixed step
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));

    go->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnDisable"}));
    world.Step(0.02f);
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnEnable"}));  // awake and start happen once only

    // Destroy runs no hook by itself: OnDisable and OnDestroy both wait for EndFrame.
    Destroy(go);
    EXPECT_TRUE(Take().empty());
    world.EndFrame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, ExecutionOrderDecidesAcrossTypesThenCreationOrder) {
    // The objects are created in the reverse of the expected order. Their hooks are held back
    // while the scene loads and then run sorted, with Awake and OnEnable kept together per
    // component: early finishes both before plain gets its Awake.
    world.LoadScene([] {
        GameObject::Create("late")->AddComponent<Late>("late");
        GameObject::Create("plain")->AddComponent<Recorder>("plain");
        GameObject::Create("early")->AddComponent<Early>("early");
    });
    EXPECT_EQ(Take(), (std::vector<std::string>{"early.Awake", "early.OnEnable", "plain.Awake", "plain.OnEnable",
                                                "late.Awake", "late.OnEnable"}));
    world.Update(0.01f);  // no fixed step yet
    const std::vector<std::string> frame = Take();
    // The frame goes phase by phase through all components: the three Starts come before the first
    // Update, and the Updates before the first LateUpdate.
    const std::vector<std::string> expected{"early.Start", "plain.Start", "late.Start", "early.Update",
                                            "plain.Update", "late.Update", "early.LateUpdate", "plain.LateUpdate",
                                            "late.LateUpdate"};
    EXPECT_EQ(frame, expected);
}

TEST_F(LifecycleTest, SetActiveCascadesAndInactiveObjectsWaitForTheirFirstActivation) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    GameObject* hidden = GameObject::Create("hidden", child->transform());
    // Switched off before it gets its Recorder, so adding the component wakes nothing there.
    hidden->SetActive(false);
    child->AddComponent<Recorder>("child");
    hidden->AddComponent<Recorder>("hidden");
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.Awake", "child.OnEnable"}));

    // The hidden object has not been enabled yet, so it gets no OnDisable; the child was enabled
    // and does.
    parent->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    hidden->SetActive(true);  // still under an inactive parent
    EXPECT_TRUE(Take().empty());
    // The child was awake before and needs just OnEnable, while hidden becomes active for the
    // first time and gets its Awake first. The cascade visits a parent's components before those
    // of its children.
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.OnEnable", "hidden.Awake", "hidden.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoTicksAndStartsWhenEnabled) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    Take();
    // Long enough for a fixed step, so the silence covers FixedUpdate as well as Start and Update.
    world.Step(0.02f);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    // Start is still owed and runs ahead of the first Update. The 0.01 s is half a fixed step, so
    // no FixedUpdate appears.
    world.Update(0.01f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
    auto* s = go->AddComponent<OnlyStart>();
    world.Step(0.01f);
    world.Step(0.01f);
    EXPECT_EQ(s->starts, 1);
}

TEST_F(LifecycleTest, DestroyIsDeferredAndReferencesReadEmptyAfterwards) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    auto* r = child->AddComponent<Recorder>();
    // Only the parent is passed to Destroy, yet the references to its child, the child's component
    // and the child's transform must empty with it.
    Ref<GameObject> parentRef = parent;
    Ref<GameObject> childRef = child;
    Ref<Recorder> recorderRef = r;
    Ref<Transform> transformRef = child->transform();

    Destroy(parent);
    world.Update(0.02f);  // still alive and still ticking for the rest of this frame
    EXPECT_TRUE(parentRef);
    EXPECT_EQ(recorderRef.get(), r);
    world.EndFrame();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(recorderRef, nullptr);
    EXPECT_TRUE(world.objects().empty());

    // The freed slots are reused; old references must not see the new objects.
    GameObject* fresh = GameObject::Create("fresh");
    EXPECT_FALSE(parentRef);
    EXPECT_NE(parentRef.get(), fresh);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    auto* s = go->AddComponent<OnlyStart>();
    Ref<Recorder> ref = r;
    world.Step(0.02f);
    Take();
    Destroy(r);
    world.EndFrame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<OnlyStart>(), s);
    // The object lives on and is stepped again, but the removed Recorder must stay silent.
    world.Step(0.02f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DestroyFromAHookOfADestroyedObjectIsHonouredInTheSameFrame) {
    struct Chain : Component {
        Ref<GameObject> next;
        // Runs inside EndFrame while the first object is being destroyed, so the next one is
        // queued during that very work. The test calls EndFrame once, hence the queue has to be
        // worked until nothing new arrives.
        void OnDestroy() override {
            if (next) Destroy(next.get());
        }
    };
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->AddComponent<Chain>()->next = b;
    Ref<GameObject> bRef = b;
    Destroy(a);
    world.EndFrame();
    EXPECT_FALSE(bRef);
}

TEST_F(LifecycleTest, WorldTeardownRunsDestroyHooks) {
    {
        // A new World becomes current at once, so the object below belongs to it. No EndFrame is
        // called on it: its destructor has to run the hooks.
        World inner;
        GameObject::Create("a")->AddComponent<Recorder>();
        Take();
    }
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(&World::Current(), &world);  // the outer world is current again
}

TEST(Worlds, MayEndInAnyOrder) {
    auto a = std::make_unique<World>();
    auto b = std::make_unique<World>();
    EXPECT_EQ(World::CurrentOrNull(), b.get());
    // The older world is no longer current, so ending it must leave the newer one in place. When
    // that one ends too, there must be no fallback to the world already gone.
    a.reset();
    EXPECT_EQ(World::CurrentOrNull(), b.get());
    b.reset();
    EXPECT_EQ(World::CurrentOrNull(), nullptr);
}

namespace {

// Changes the activation of other objects from its own OnEnable.
class Toggler : public Recorder {
public:
    using Recorder::Recorder;
    // Both start out empty, and OnEnable skips an empty one.
    Ref<GameObject> hide, show;
    void OnEnable() override {
        Recorder::OnEnable();
        if (hide) hide->SetActive(false);
        if (show) show->SetActive(true);
    }
};

}  // namespace

TEST_F(LifecycleTest, ActivationChangedFromAHookFinishesBeforeTheOuterOneGoesOn) {
    GameObject* parent = GameObject::Create("parent");
    // Inactive while the components are added, so the toggler's OnEnable cannot run before hide
    // and show are set.
    parent->SetActive(false);
    GameObject* first = GameObject::Create("first", parent->transform());
    GameObject* second = GameObject::Create("second", parent->transform());
    GameObject* other = GameObject::Create("other");
    GameObject* shown = GameObject::Create("shown");
    shown->SetActive(false);
    GameObject* shownChild = GameObject::Create("shownChild", shown->transform());
    auto* toggler = first->AddComponent<Toggler>("first");
    toggler->hide = other;
    toggler->show = shown;
    second->AddComponent<Recorder>("second");
    other->AddComponent<Recorder>("other");
    shown->AddComponent<Recorder>("shown");
    shownChild->AddComponent<Recorder>("shownChild");
    // Drops the Awake and OnEnable of other, which was active from the start.
    Take();

    // The first child wakes and, within its OnEnable, switches other off and shown on. Those
    // nested changes run to their end, down to shownChild, before the outer cascade reaches
    // second.
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"first.Awake", "first.OnEnable", "other.OnDisable", "shown.Awake",
                                                "shown.OnEnable", "shownChild.Awake", "shownChild.OnEnable",
                                                "second.Awake", "second.OnEnable"}));
    EXPECT_TRUE(second->activeInHierarchy());
    EXPECT_FALSE(other->activeInHierarchy());
    EXPECT_TRUE(shownChild->activeInHierarchy());
}

TEST_F(LifecycleTest, SetActiveAllocatesNothingOnceWarm) {
    GameObject* root = GameObject::Create("root");
    // Makes sixteen objects with the root: three branches and twelve leaves. The leaves carry
    // OnlyStart because a Recorder would build strings in its hooks and so allocate by itself.
    for (int i = 0; i < 3; ++i) {
        GameObject* branch = GameObject::Create("branch", root->transform());
        for (int j = 0; j < 4; ++j) GameObject::Create("leaf", branch->transform())->AddComponent<OnlyStart>();
    }
    // One switch off and on again lets working buffers grow to the size this tree needs before the
    // count starts.
    root->SetActive(false);
    root->SetActive(true);
    const uint64_t before = AllocationProbe::Count();
    // Starts with off at i = 0 and ends with on at i = 19, which is why the last leaf is expected
    // to be active.
    for (int i = 0; i < 20; ++i) root->SetActive(i % 2 == 1);
    EXPECT_EQ(AllocationProbe::Count() - before, 0u);
    EXPECT_TRUE(root->transform()->GetChild(2)->GetChild(3)->gameObject()->activeInHierarchy());
}
