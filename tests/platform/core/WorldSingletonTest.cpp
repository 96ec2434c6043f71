#include "platform/core/WorldSingleton.h"

#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;

namespace {

// A manager whose duplicate rule the test picks; it counts its frames to show an idle duplicate.
class Manager : public Component {
public:
    explicit Manager(OnDuplicate duplicate = OnDuplicate::DestroyObject) : rule(duplicate) {}
    OnDuplicate rule;
    bool claimed = false;
    int starts = 0;
    int updates = 0;

    static Manager* instance() { return WorldSingleton<Manager>::Instance(); }
    void Awake() override { claimed = WorldSingleton<Manager>::Claim(this, {.duplicate = rule}); }
    void Start() override { ++starts; }
    void Update() override { ++updates; }
};

Manager* Create(World& world, const char* name, OnDuplicate rule = OnDuplicate::DestroyObject) {
    return world.CreateGameObject(name)->AddComponent<Manager>(rule);
}

TEST(WorldSingleton, ADuplicateFollowsItsRule) {
    struct Case {
        OnDuplicate rule;
        bool secondIsInstance;
        bool secondLives;
    } cases[] = {
        {OnDuplicate::DestroyObject, false, false},
        {OnDuplicate::Keep, false, true},
        {OnDuplicate::Replace, true, true},
    };
    for (const Case& c : cases) {
        World world;
        Manager* first = Create(world, "First");
        Manager* second = Create(world, "Second", c.rule);
        const Ref<Manager> secondRef = second;
        EXPECT_TRUE(first->claimed);
        EXPECT_EQ(second->claimed, c.secondIsInstance) << static_cast<int>(c.rule);
        EXPECT_EQ(Manager::instance(), c.secondIsInstance ? second : first) << static_cast<int>(c.rule);
        world.Step(0.02f);  // a duplicate that destroys itself is gone at the end of the frame

        EXPECT_EQ(static_cast<bool>(secondRef), c.secondLives) << static_cast<int>(c.rule);
        EXPECT_TRUE(Ref<Manager>(first)) << "the first one always stays";
    }
}

// The duplicate that destroys itself does nothing meanwhile: a second game manager would otherwise
// run its start and a frame over the first one's screens.
TEST(WorldSingleton, ADuplicateThatDestroysItselfNeverRuns) {
    World world;
    Create(world, "First");
    Manager* second = Create(world, "Second");  // its object goes at the end of the next frame
    const Ref<Manager> secondRef = second;
    world.Update(0.02f);
    EXPECT_EQ(second->starts, 0);
    EXPECT_EQ(second->updates, 0);
    world.EndFrame();
    EXPECT_FALSE(secondRef);
}

TEST(WorldSingleton, DestroyingTheInstanceLeavesThePlaceToTheNextOne) {
    World world;
    Manager* first = Create(world, "First");
    world.Destroy(first->gameObject());
    world.Step(0.02f);
    EXPECT_EQ(Manager::instance(), nullptr);

    Manager* next = Create(world, "Next");
    EXPECT_TRUE(next->claimed);
    EXPECT_EQ(Manager::instance(), next);
}

// Each world has its own instance: between frames the current (newest) world's answers, in a
// world's frame that world's, and a world that ended leaves nothing to the next.
TEST(WorldSingleton, WorldsDoNotSeeEachOthersInstances) {
    EXPECT_EQ(Manager::instance(), nullptr) << "no world";
    Ref<Manager> fromEnded;
    {
        World ended;
        fromEnded = Create(ended, "Ended");
    }
    auto older = std::make_unique<World>();
    EXPECT_EQ(Manager::instance(), nullptr) << "a new world starts without one";
    Manager* inOlder = Create(*older, "Older");
    {
        World newer;
        EXPECT_EQ(Manager::instance(), nullptr) << "the newer world is current and has none";
        Manager* inNewer = Create(newer, "Newer");
        // Created from here while the newer world is current, it still claims in its own world.
        Manager* secondInOlder = Create(*older, "SecondOlder");
        EXPECT_FALSE(secondInOlder->claimed);
        EXPECT_TRUE(inNewer->claimed);
        EXPECT_EQ(Manager::instance(), inNewer);

        struct Probe : Component {
            Manager* seen = nullptr;
            void Update() override { seen = Manager::instance(); }
        };
        Probe* probe = older->CreateGameObject("Probe")->AddComponent<Probe>();
        older->Step(0.02f);
        EXPECT_EQ(probe->seen, inOlder);
        EXPECT_EQ(Manager::instance(), inNewer);
    }
    EXPECT_EQ(Manager::instance(), inOlder);
    EXPECT_FALSE(fromEnded);
}

// A handle resolves only in the registry of the world that gave it: a live world's references
// never reach another's objects, and an ended world's stay empty when the next world takes its
// registry over and reuses its slots.
TEST(WorldSingleton, ReferencesResolveOnlyInTheirOwnWorld) {
    auto first = std::make_unique<World>();
    GameObject* inFirst = first->CreateGameObject("InFirst");
    const Ref<GameObject> toFirst = inFirst;
    const Handle firstHandle = inFirst->handle();
    World second;
    GameObject* inSecond = second.CreateGameObject("InSecond");
    const Ref<GameObject> toSecond = inSecond;
    EXPECT_NE(inSecond->handle().registry, firstHandle.registry);
    EXPECT_EQ(toFirst.get(), inFirst) << "whichever world is current";
    EXPECT_EQ(toSecond.get(), inSecond);

    first.reset();
    EXPECT_FALSE(toFirst);
    World third;
    GameObject* inThird = third.CreateGameObject("InThird");
    ASSERT_EQ(inThird->handle().registry, firstHandle.registry) << "the ended world's registry is reused";
    EXPECT_EQ(inThird->handle().index, firstHandle.index) << "and so is the slot";
    EXPECT_FALSE(toFirst);
    EXPECT_FALSE(Ref<GameObject>::FromHandle(firstHandle));
    EXPECT_EQ(Ref<GameObject>(inThird).get(), inThird);
    EXPECT_EQ(toSecond.get(), inSecond);
}

}  // namespace
