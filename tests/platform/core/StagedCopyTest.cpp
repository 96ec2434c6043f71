/*
 * Tests copying an object tree in several steps, each limited by a budget, against the copy
 * Instantiate makes in one go. Begin names the original and the future parent, and Step is then
 * called until it returns the finished copy or the work is no longer busy. Until that last step
 * the parts exist in the world but hang outside the parent and stay asleep. The fixture's tree
 * covers references inside the tree, references out of it, empty references and a switched-off
 * branch, and ExpectSameTree compares two copies recursively.
 */
#include "platform/core/StagedCopy.h"

#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// A part that points at others of its tree and at an outside object, and counts its hooks.
class Part : public Component {
public:
    int value = 0;
    // Left empty on the root's part, an arm for most others and the outside object for the last
    // one, so a comparison meets each of these cases.
    Ref<Transform> target;
    Ref<Part> peer;
    int awakes = 0;
    int prepares = 0;
    void Awake() override { ++awakes; }
    void Prepare() override { ++prepares; }
    // The two counters are left out, so a copy starts them at zero and they show just the hooks
    // the copy itself received.
    ENGINE_FIELDS(Part, Component, value, target, peer);
};

// A root with two arms of three parts each, one arm switched off; every part points at the next one
// of the tree (the last at an object outside it) and at its own arm.
struct Fixture {
    GameObject* outside;
    GameObject* root;

    Fixture() {
        outside = GameObject::Create("Outside");
        root = GameObject::Create("Root");
        root->layer = 3;
        root->tag = "Track";
        root->transform()->SetPosition({1, 2, 3});
        // The root's part goes in first, so it gets value 1 and the leaves get 2 to 7 in the order
        // they are made.
        std::vector<Part*> parts{root->AddComponent<Part>()};
        for (int arm = 0; arm < 2; ++arm) {
            GameObject* a = GameObject::Create("Arm" + std::to_string(arm), root->transform());
            a->transform()->SetLocalPosition({0, 0, static_cast<float>(10 * arm)});
            // Switched off before its leaves exist, so their parts sleep in the original and must
            // sleep in a copy as well.
            if (arm == 1) a->SetActive(false);
            for (int k = 0; k < 3; ++k) {
                GameObject* leaf = GameObject::Create("Leaf" + std::to_string(arm) + std::to_string(k), a->transform());
                leaf->transform()->SetLocalScale({1, 1, 2.0f + k});
                Part* p = leaf->AddComponent<Part>();
                p->target = a->transform();
                parts.push_back(p);
            }
        }
        // A second pass, because a part can point at the next one only when that one exists. The
        // last part has no successor and keeps an empty peer.
        for (size_t i = 0; i < parts.size(); ++i) {
            parts[i]->value = static_cast<int>(i) + 1;
            parts[i]->peer = i + 1 < parts.size() ? parts[i + 1] : nullptr;
        }
        // Replaces the arm set above. A copy must keep this reference on the same outside object,
        // while those within the tree move to the copy's own objects.
        parts.back()->target = outside->transform();
    }
};

// Whether `copy` is `expected` part for part: names, order, settings, transforms, and fields whose
// references point at the same places of their own trees.
void ExpectSameTree(const GameObject* copy, const GameObject* expected, const GameObject* copyRoot,
                    const GameObject* expectedRoot) {
    SCOPED_TRACE(expected->name);
    EXPECT_EQ(copy->name, expected->name);
    EXPECT_EQ(copy->layer, expected->layer);
    EXPECT_EQ(copy->tag, expected->tag);
    EXPECT_EQ(copy->activeSelf(), expected->activeSelf());
    EXPECT_EQ(copy->activeInHierarchy(), expected->activeInHierarchy());
    EXPECT_EQ(copy->transform()->localPosition(), expected->transform()->localPosition());
    EXPECT_EQ(copy->transform()->localScale(), expected->transform()->localScale());
    // Names a place by its path below the given root, since the two trees consist of different
    // objects and pointers cannot be compared. The walk goes upwards and puts each name in front:
    // Leaf02 gives "Leaf02/" and then "Arm0/Leaf02/". An object that is not under the root is
    // named "outside:" plus its name, so the two kinds cannot be mixed up.
    const auto where = [](const GameObject* o, const GameObject* root) {
        std::string path;
        for (const Transform* t = o->transform(); t && t != root->transform(); t = t->parent())
            path = t->gameObject()->name + "/" + path;
        return o->transform()->IsChildOf(root->transform()) ? path : "outside:" + o->name;
    };
    const Part* a = copy->GetComponent<Part>();
    const Part* b = expected->GetComponent<Part>();
    // ASSERT leaves this call when it fails, so the code below can rely on both parts being there
    // or both missing.
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (a) {
        EXPECT_EQ(a->value, b->value);
        // Equal hook counts mean the staged copy woke the same parts as Instantiate did: those
        // under an active parent, and not those in the arm that is off.
        EXPECT_EQ(a->awakes, b->awakes);
        ASSERT_EQ(static_cast<bool>(a->target), static_cast<bool>(b->target));
        if (a->target) {
            EXPECT_EQ(where(a->target->gameObject(), copyRoot), where(b->target->gameObject(), expectedRoot));
        }
        ASSERT_EQ(static_cast<bool>(a->peer), static_cast<bool>(b->peer));
        if (a->peer) {
            EXPECT_EQ(where(a->peer->gameObject(), copyRoot), where(b->peer->gameObject(), expectedRoot));
        }
    }
    // Must hold before the loop, which uses the copy's child count as index into both trees.
    ASSERT_EQ(copy->transform()->childCount(), expected->transform()->childCount());
    for (int i = 0; i < copy->transform()->childCount(); ++i)
        ExpectSameTree(copy->transform()->GetChild(i)->gameObject(), expected->transform()->GetChild(i)->gameObject(),
                       copyRoot, expectedRoot);
}

// Every budget gives Instantiate's copy; the parts are hidden and asleep until the last step, which
// puts the copy in its place, and smaller budgets take more steps.
TEST(StagedCopy, EveryBudgetMakesInstantiatesCopyAndShowsItOnlyWhenWhole) {
    World world;
    Fixture tree;
    for (const bool activeParent : {false, true}) {
        GameObject* holder = GameObject::Create(activeParent ? "Awake" : "Asleep");
        holder->transform()->SetPosition({0, 50, 0});
        holder->SetActive(activeParent);
        // Placed under the same holder as the staged copies, so both share the parent's activity
        // and position.
        const GameObject* expected = Instantiate(tree.root, holder->transform());
        // Larger than the step counts to come, so the first budget passes the comparison. The
        // budgets grow from one to the next, and the number of steps must not.
        int previousSteps = 1 << 20;
        for (const int budget : {1, 2, 5, 40, StagedCopy::kWhole}) {
            SCOPED_TRACE("budget " + std::to_string(budget) + (activeParent ? ", awake" : ", asleep"));
            // Taken before the copy starts, as the holder already has the expected tree and
            // earlier copies. The new copy must land at exactly this index, behind them.
            const int children = holder->transform()->childCount();
            StagedCopy staged;
            staged.Begin(tree.root, holder->transform());
            EXPECT_EQ(staged.original(), tree.root);
            GameObject* copy = nullptr;
            int steps = 0;
            // Also ends when the work stops without giving a copy, so a failure shows in the
            // ASSERT below and not as an endless loop.
            while (!copy && staged.busy()) {
                copy = staged.Step(budget);
                ++steps;
                if (copy) break;
                EXPECT_EQ(holder->transform()->childCount(), children) << "shown before it was whole";
                for (const Part* p : world.FindObjectsOfType<Part>(true)) {
                    // Parts that are neither in the original tree nor under the holder can only be
                    // those of the copy under way.
                    const bool made = !p->transform()->IsChildOf(tree.root->transform()) &&
                                      !p->transform()->IsChildOf(holder->transform());
                    if (made) {
                        EXPECT_EQ(p->awakes, 0) << "a part woke before the copy was whole";
                    }
                }
            }
            ASSERT_NE(copy, nullptr);
            EXPECT_FALSE(staged.busy());
            EXPECT_EQ(copy->transform()->parent(), holder->transform());
            EXPECT_EQ(copy->transform()->GetSiblingIndex(), children);
            // The holder's {0, 50, 0} plus the original's {1, 2, 3}.
            EXPECT_EQ(copy->transform()->position(), (Vector3{1, 52, 3})) << "kept the original's local placement";
            ExpectSameTree(copy, expected, copy, expected);
            EXPECT_LE(steps, previousSteps);
            if (budget == 1) {
                // The tree has nine objects and seven parts, so this lower bound leaves plenty of
                // room.
                EXPECT_GT(steps, 7);  // one object or component a step
            } else if (budget == StagedCopy::kWhole) {
                EXPECT_EQ(steps, 1);
            }
            previousSteps = steps;
        }
    }
}

TEST(StagedCopy, PreparesEachPartOnceBeforeTheCopyIsPlaced) {
    World world;
    Fixture tree;
    GameObject* pool = GameObject::Create("Pool");
    // With the pool inactive no Awake can run, which shows that Prepare does not depend on the
    // copy being awake.
    pool->SetActive(false);
    StagedCopy staged;
    staged.Begin(tree.root, pool->transform(), false, true);
    GameObject* copy = nullptr;
    while (!copy && staged.busy()) copy = staged.Step(3);
    ASSERT_NE(copy, nullptr);
    const std::vector<Part*> parts = copy->GetComponentsInChildren<Part>(true);
    ASSERT_EQ(parts.size(), 7u);
    for (const Part* p : parts) {
        EXPECT_EQ(p->prepares, 1);
        EXPECT_EQ(p->awakes, 0) << "asleep under an inactive parent";
    }
    // Preparing belongs to the copy: the original's parts must not receive the hook.
    for (const Part* p : tree.root->GetComponentsInChildren<Part>(true)) EXPECT_EQ(p->prepares, 0);
}

// An original destroyed halfway ends the copy: its parts go with the frame, and nothing is placed.
// Beginning another copy abandons the one under way the same way.
TEST(StagedCopy, AnOriginalGoneOrANewBeginAbandonsThePartsMadeSoFar) {
    World world;
    const size_t before = world.objects().size();
    for (const bool destroyOriginal : {true, false}) {
        SCOPED_TRACE(destroyOriginal ? "original destroyed" : "begun again");
        Fixture tree;
        GameObject* holder = GameObject::Create("Holder");
        const size_t withTree = world.objects().size();
        StagedCopy staged;
        staged.Begin(tree.root, holder->transform());
        // A budget of 4 is too small for this tree, so the copy stays unfinished with some parts
        // already in the world.
        EXPECT_EQ(staged.Step(4), nullptr);
        EXPECT_GT(world.objects().size(), withTree);
        if (destroyOriginal) {
            // The original is really gone only after EndFrame; the next Step then finds it missing
            // and gives up, however large its budget.
            Destroy(tree.root);
            world.EndFrame();
            EXPECT_EQ(staged.Step(StagedCopy::kWhole), nullptr);
        } else {
            // The outside object is a single one without children, so it is copied whole in one
            // step, and the parts of the abandoned tree must not appear with it.
            staged.Begin(tree.outside, holder->transform());
            ASSERT_NE(staged.Step(StagedCopy::kWhole), nullptr);
        }
        EXPECT_FALSE(staged.busy());
        // The abandoned parts are destroyed like other objects, at the end of the frame, so the
        // counts below are right only after this.
        world.EndFrame();
        EXPECT_EQ(holder->transform()->childCount(), destroyOriginal ? 0 : 1);
        // the original's nine objects gone, or the copy of the outside object made
        EXPECT_EQ(world.objects().size(), destroyOriginal ? withTree - 9 : withTree + 1);
        Destroy(holder);
        Destroy(tree.outside);
        // In the other case the tree went halfway through the test, and the pointer must not be
        // used again.
        if (!destroyOriginal) Destroy(tree.root);
        world.EndFrame();
        // Back at the starting count, so nothing of this pass is left over to disturb the numbers
        // of the next one.
        EXPECT_EQ(world.objects().size(), before);
    }
}

}  // namespace
