// Every component type, copied with every declared field set: each field arrives in the copy, and
// each reference into the copied tree points at the copy's part, as a scene copy does.
#include "ads/ApiCaller.h"
#include "ads/CrossPormotionAd.h"
#include "ads/MaxManager.h"
#include "app/FrontEndTestScene.h"
#include "audio/SoundManager.h"
#include "consent/CustomGdpr.h"
#include "consent/CustomGdprSwitchToggle.h"
#include "consent/CustomGdprTermsAndPrivacyTMP.h"
#include "consent/PellumiGdprManager.h"
#include "consent/PrivacySettingsButton.h"
#include "consent/ThreadDispatcher.h"
#include "consent/test/MyAdManagerTemp.h"
#include "consent/test/PellumiGdprTester.h"
#include "flow/GameManager.h"
#include "localization/LocalizationMaster.h"
#include "localization/LocalizationPosition.h"
#include "localization/LocalizedText.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/BackKeyHandler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "player/CraftBank.h"
#include "player/CrashEffect.h"
#include "player/PickupFeedback.h"
#include "player/PlayerControl.h"
#include "player/ProtectionShield.h"
#include "progression/GemsManager.h"
#include "progression/GiftsManager.h"
#include "world/ProgressBar.h"
#include "progression/ProgressManager.h"
#include "progression/RewardScreen.h"
#include "progression/UpgradeButton.h"
#include "progression/UpgradesManager.h"
#include "scene/LevelModeOnly.h"
#include "scene/Pickup.h"
#include "scene/StateScaleClip.h"
#include "services/GameCenterRepoter.h"
#include "services/NotificationsManager.h"
#include "services/ShareManager.h"
#include "tween/SimpleTweener.h"
#include "ui/ButtonSlideAnimation.h"
#include "ui/BuyCoinsMenu.h"
#include "ui/CoinsCounter.h"
#include "ui/CoinsScreen.h"
#include "ui/CountAnimation.h"
#include "ui/HUD.h"
#include "ui/InfoPopup.h"
#include "ui/MenuScreen.h"
#include "ui/MenuSystem.h"
#include "ui/PrivacyMenu.h"
#include "ui/RestartMenu.h"
#include "ui/ReviveMenu.h"
#include "ui/RewardedVideoButton.h"
#include "ui/SettingsManager.h"
#include "ui/StartGameMenu.h"
#include "ui/WinMenu.h"
#include "world/CameraLookAhead.h"
#include "world/CameraShake.h"
#include "world/ColorsManager.h"
#include "player/Interactable.h"
#include "world/LevelBlock.h"
#include "world/LevelEnd.h"
#include "world/LevelManager.h"
#include "world/LevelSection.h"
#include "world/ObstacleMoveToPosition.h"
#include "world/ParticleTurbulence.h"
#include "world/PositionInTunnel.h"
#include "world/Rotator.h"
#include "world/SectionBreak.h"
#include "world/SkyColors.h"
#include "world/SwitchInsideOutside.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/World.h"
#include "platform/physics/BakedMesh.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Sprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace {

using Engine::GameObject;
using Engine::Transform;

// Names the component type to add for a reference declared as T. A reference to a base type is
// filled with one of its derived components, which converts back to the base pointer that Inside
// returns; another base type that cannot be added itself needs its own specialisation here.
template <typename T>
struct Concrete {
    using type = T;
};
template <>
struct Concrete<Engine::Graphic> {
    using type = Engine::Image;
};
template <>
struct Concrete<Engine::Selectable> {
    using type = Engine::Button;
};

// These traits recognise a wrapper whatever it holds, which is_same_v cannot do. Tree::Vary,
// Checker::Same and Differs choose their branches by them.
template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Engine::Ref<T>> : std::true_type {};
template <typename T>
struct IsShared : std::false_type {};
template <typename T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
// Matches by the member type mapped_type, so ordered and unordered maps both qualify without being
// named.
template <typename T>
concept Mapping = requires { typename T::mapped_type; };

// A minimal mesh for BakedMesh, which Make constructs from one. The bounds are worked out by hand
// because the vertices are assigned directly.
Engine::Mesh Triangle() {
    Engine::Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.triangles = {0, 1, 2};
    mesh.RecalculateBounds();
    return mesh;
}

// An inactive tree, so that no component runs a hook: the component under test on the root, and
// every object a reference field points at on children of its own.
class Tree {
public:
    // The root is switched off before anything is added to it. Adding a component first would let
    // its hooks run on an active object.
    Tree() {
        root = GameObject::Create("Root");
        root->SetActive(false);
    }

    // Makes a new child of the root for each call and returns the part of it that a reference of
    // type U can hold. The numbered name, Inner0, Inner1 and so on, is unique in the tree; Checker
    // relies on that to find the matching child in the copy by name.
    template <typename U>
    U* Inside() {
        GameObject* go = GameObject::Create("Inner" + std::to_string(made_++), root->transform());
        // An object and its transform already exist once the child is created, so only other types
        // are added as components.
        if constexpr (std::is_same_v<U, GameObject>)
            return go;
        else if constexpr (std::is_same_v<U, Transform>)
            return go->transform();
        else
            return go->template AddComponent<typename Concrete<U>::type>();
    }

    // A value unlike the one there, different for every field.
    template <typename V>
    void Vary(V& v) {
        // Nested calls advance the counter too, so two numbers that start out equal end up
        // different, and a copy that mixed up two fields would show. Two int fields at 0, visited
        // first and second, become 4 and 5.
        const int k = ++varied_;
        // The order of the branches matters: bool and the floating types are arithmetic as well,
        // so they must be caught before the general arithmetic case.
        if constexpr (std::is_same_v<V, bool>) {
            v = !v;
        } else if constexpr (std::is_enum_v<V>) {
            // The result need not be a named enumerator, since the test just compares it.
            v = static_cast<V>(static_cast<std::underlying_type_t<V>>(v) + 1);
        } else if constexpr (std::is_floating_point_v<V>) {
            // The added term moves a field away from zero, where scaling alone would leave it: 0
            // with k = 1 becomes 1.25, and 2 with k = 3 becomes 6.25.
            v = v * 1.5f + static_cast<V>(k) + 0.25f;
        } else if constexpr (std::is_arithmetic_v<V>) {
            v = static_cast<V>(v + 3 + k);
        } else if constexpr (std::is_same_v<V, std::string>) {
            v += "~" + std::to_string(k);
        } else if constexpr (std::is_same_v<V, Engine::Vector2>) {
            v = {v.x + k, v.y - k};
        } else if constexpr (std::is_same_v<V, Engine::Vector3>) {
            v = {v.x + k, v.y - k, v.z + 2 * k};
        } else if constexpr (std::is_same_v<V, Engine::Quaternion>) {
            v = Engine::Quaternion::Euler(10.0f + k, 20, 30);
        } else if constexpr (std::is_same_v<V, Engine::Color>) {
            // The remainder keeps red between 0 and 0.6 however many fields came before.
            v = {0.1f * (k % 7), 0.2f, 0.3f, 0.5f};
        } else if constexpr (IsRef<V>::value) {
            // Gets the target type from the pointer that get() returns, without const, and points
            // the reference at a new child of its own.
            v = Inside<std::remove_cv_t<typename std::remove_pointer_t<decltype(v.get())>>>();
        } else if constexpr (IsShared<V>::value) {
            // Fields may hold a shared_ptr to const, so the const is dropped to build the object
            // and comes back on assignment.
            v = Make<std::remove_const_t<typename V::element_type>>();
        } else if constexpr (Engine::HasFields<V>) {
            // A struct with declared fields of its own is varied member by member.
            VaryFields(v);
        } else if constexpr (Mapping<V>) {
            // Adds one entry: the key is varied first, then operator[] inserts a default value
            // under it, which is varied in place.
            typename V::key_type key{};
            Vary(key);
            Vary(v[key]);
        } else if constexpr (IsVector<V>::value) {
            // Two elements, each with its own value, let a lost or swapped element show up in the
            // copy.
            for (int i = 0; i < 2; ++i) Vary(v.emplace_back());
        } else {
            // The condition depends on V, so it fails the build only when a field type reaches
            // this branch. Such a type needs a branch of its own here, and perhaps in Same and
            // Differs.
            static_assert(sizeof(V) == 0, "a field type this test cannot vary");
        }
    }

    // Fields() gives a tuple of descriptors, each with a pointer to member. The comma fold visits
    // them from left to right, so the counter hands out the same values on every run.
    template <typename S>
    void VaryFields(S& s) {
        std::apply([&](const auto&... f) { (Vary(s.*(f.member)), ...); }, S::Fields());
    }

    GameObject* root;

private:
    // Builds an object for a shared_ptr field. The types that need special arguments come first;
    // the rest take a name if they can be built from a string, and are default-constructed
    // otherwise.
    template <typename U>
    std::shared_ptr<U> Make() {
        if constexpr (std::is_same_v<U, Engine::AudioClip>)
            return U::Create("Varied", 22050, 1, std::vector<float>{0.5f});
        else if constexpr (std::is_same_v<U, Engine::BakedMesh>)
            return std::make_shared<U>(Triangle());
        else if constexpr (std::is_constructible_v<U, std::string>)
            return std::make_shared<U>("Varied");
        else
            return std::make_shared<U>();
    }

    int made_ = 0;
    int varied_ = 0;
};

// The object a reference target belongs to.
GameObject* OwnerOf(const GameObject* o) { return const_cast<GameObject*>(o); }
GameObject* OwnerOf(const Transform* t) { return t->gameObject(); }
GameObject* OwnerOf(const Engine::Component* c) { return c->gameObject(); }

// Checks one field of the copy against the original's. `copyRoot` is the copied tree.
class Checker {
public:
    // The root must be the copy's, not the template's: references are looked up beneath it.
    explicit Checker(GameObject* copyRoot) : copyRoot_(copyRoot) {}

    // Compares by the kind of field, recursing into structs, maps and vectors, so that a reference
    // nested inside them is also checked against the copied tree.
    template <typename V>
    bool Same(const V& copy, const V& original) const {
        if constexpr (IsRef<V>::value) {
            // Vary has set each reference, so a null on either side means the field was lost.
            if (!copy || !original) return false;
            // The copy's own part, at the same place and of the same type, not the template's.
            Transform* expected = copyRoot_->transform()->Find(OwnerOf(original.get())->name);
            // If the original points at Inner3, the copy must point at the Inner3 under copyRoot;
            // one still pointing into the template has another owner and fails. The typeid of the
            // dereferenced pointers compares dynamic types, so an Image behind a Graphic reference
            // must still be an Image.
            return expected && OwnerOf(copy.get()) == expected->gameObject() &&
                   typeid(*copy.get()) == typeid(*original.get());
        } else if constexpr (Engine::HasFields<V>) {
            // Once one member differs, the && skips the comparison of the rest.
            bool same = true;
            std::apply([&](const auto&... f) { ((same = same && Same(copy.*(f.member), original.*(f.member))), ...); },
                       V::Fields());
            return same;
        } else if constexpr (Mapping<V>) {
            // With equal sizes, finding each original key in the copy also rules out extra keys
            // there.
            if (copy.size() != original.size()) return false;
            for (const auto& [key, value] : original)
                if (!copy.contains(key) || !Same(copy.at(key), value)) return false;
            return true;
        } else if constexpr (IsVector<V>::value && !std::is_same_v<V, std::vector<bool>>) {
            // Checked before the loop, which indexes both vectors by the copy's size.
            if (copy.size() != original.size()) return false;
            for (size_t i = 0; i < copy.size(); ++i)
                if (!Same(copy[i], original[i])) return false;
            return true;
        } else {
            // For a shared_ptr this compares addresses, so the copy must share the very same asset
            // rather than hold a clone of it.
            return copy == original;
        }
    }

private:
    GameObject* copyRoot_;
};

// Tells whether Vary really changed a field from its value in an untouched component. For
// references it is enough that one is set. Vary adds to containers without removing anything, so
// comparing sizes is enough: an empty map grows to 1 entry, an empty vector to 2.
template <typename V>
bool Differs(const V& set, const V& fresh) {
    if constexpr (IsRef<V>::value)
        return static_cast<bool>(set);
    else if constexpr (Engine::HasFields<V>) {
        // One differing member is enough for the whole struct to count as changed.
        bool differs = false;
        std::apply([&](const auto&... f) { ((differs = differs || Differs(set.*(f.member), fresh.*(f.member))), ...); },
                   V::Fields());
        return differs;
    } else if constexpr (Mapping<V> || IsVector<V>::value)
        return set.size() != fresh.size();
    else
        return !(set == fresh);
}

// The first check gives the second its meaning: a field still at its default would match in the
// copy even if copying skipped it. Both are EXPECTs, so one bad field does not hide the others.
template <typename F, typename T>
void CheckField(const F& f, const T& original, const T& fresh, const T& copy, const Checker& checker) {
    EXPECT_TRUE(Differs(original.*(f.member), fresh.*(f.member))) << f.name << " was not set by the test";
    EXPECT_TRUE(checker.Same(copy.*(f.member), original.*(f.member))) << f.name << " differs in the copy";
}

// Sets all declared fields of a T, copies its tree and checks each field against both the original
// and a fresh T.
template <typename T>
void CopyEveryField() {
    SCOPED_TRACE(typeid(T).name());
    // Stops the build, rather than the test run, when a listed type cannot be copied.
    static_assert(Engine::CopyableComponent<T>, "every component type can be copied");
    // The untouched component lives on an object outside the tree, so it is not copied along, and
    // is likewise inactive before the component is added.
    GameObject* away = GameObject::Create("Fresh");
    away->SetActive(false);
    const T& fresh = *away->AddComponent<T>();

    Tree tree;
    T& original = *tree.root->AddComponent<T>();
    // Must come before Instantiate, as it also creates the children that the references point at.
    tree.VaryFields(original);
    // Copies from the root, so the children come along and inner references have counterparts to
    // point at.
    GameObject* copyRoot = Engine::Instantiate(tree.root);
    ASSERT_NE(copyRoot, nullptr);
    const T* copy = copyRoot->GetComponent<T>();
    ASSERT_NE(copy, nullptr);
    const Checker checker(copyRoot);
    std::apply([&](const auto&... f) { (CheckField(f, original, fresh, *copy, checker), ...); }, T::Fields());
}

// A failed ASSERT returns from CopyEveryField alone, so the types after it are still tested.
template <typename... T>
void CopyEach() {
    (CopyEveryField<T>(), ...);
}

TEST(EveryComponentCopy, CopiesEachDeclaredFieldAndPointsInnerReferencesAtTheCopy) {
    // Created before any object, since GameObject::Create is not handed a world. It is shared by
    // all the types below.
    Engine::World world;
    // The list is kept by hand: a new component type is covered once it is added here along with
    // its header.
    CopyEach<
::ApiCaller,
::CrossPormotionAd,
::MaxManager,
Desktop::FrontEndTestScene,
Quillfen::SoundManager,
PellumiStudio::PellumiLibs::GDPR::CustomGdpr,
PellumiStudio::PellumiLibs::GDPR::CustomGdprSwitchToggle,
PellumiStudio::PellumiLibs::GDPR::CustomGdprTermsAndPrivacyTMP,
PellumiStudio::PellumiLibs::GDPR::PellumiGdprManager,
PellumiStudio::PellumiLibs::GDPR::PrivacySettingsButton,
PellumiStudio::PellumiLibs::Utilities::ThreadDispatcher,
PellumiStudio::PellumiGDPR::Test::MyAdManagerTemp,
PellumiStudio::PellumiGDPR::Test::PellumiGdprTester,
Quillfen::Vorlane::GameManager,
::LocalizationMaster,
::LocalizationPosition,
::LocalizedText,
Engine::AudioSource,
Engine::BoxCollider,
Engine::MeshCollider,
Engine::SphereCollider,
Engine::Animator,
Engine::Camera,
Engine::MeshFilter,
Engine::MeshRenderer,
Engine::ParticleSystem,
Engine::BackKeyHandler,
Engine::Button,
Engine::Canvas,
Engine::CanvasGroup,
Engine::Image,
Engine::RectTransform,
Engine::Text,
Engine::Toggle,
Quillfen::Vorlane::CraftBank,
Quillfen::Vorlane::CrashEffect,
Quillfen::Vorlane::PickupFeedback,
Quillfen::Vorlane::PlayerControl,
Quillfen::Vorlane::ProtectionShield,
::GemsManager,
::GiftsManager,
::ProgressBar,
::ProgressManager,
::RewardScreen,
::UpgradeButton,
::UpgradesManager,
Quillfen::Vorlane::LevelModeOnly,
Quillfen::Vorlane::Pickup,
Quillfen::Vorlane::StateScaleClip,
::GameCenterRepoter,
::NotificationsManager,
::ShareManager,
Quillfen::SimpleTween::SimpleTweener,
Quillfen::Vorlane::ButtonSlideAnimation,
Quillfen::Vorlane::BuyCoinsMenu,
Quillfen::Vorlane::CoinsCounter,
Quillfen::Vorlane::CoinsScreen,
Quillfen::Vorlane::CountAnimation,
Quillfen::Vorlane::HUD,
Quillfen::Vorlane::InfoPopup,
Quillfen::Vorlane::MenuScreen,
Quillfen::Vorlane::MenuSystem,
Quillfen::Vorlane::PrivacyMenu,
Quillfen::Vorlane::RestartMenu,
Quillfen::Vorlane::ReviveMenu,
Quillfen::Vorlane::RewardedVideoButton,
Quillfen::Vorlane::SettingsManager,
Quillfen::Vorlane::StartGameMenu,
Quillfen::Vorlane::WinMenu,
Quillfen::Vorlane::CameraLookAhead,
Quillfen::Vorlane::CameraShake,
Quillfen::Vorlane::ColorsManager,
Quillfen::Vorlane::LevelBlock,
Quillfen::Vorlane::LevelEnd,
Quillfen::Vorlane::LevelManager,
Quillfen::Vorlane::LevelSection,
Quillfen::Vorlane::ObstacleMoveToPosition,
Quillfen::ParticleTurbulence,
Quillfen::Vorlane::PositionInTunnel,
Quillfen::Rotator,
Quillfen::Vorlane::SectionBreak,
Quillfen::Vorlane::SkyColors,
Quillfen::Vorlane::SwitchInsideOutside>();
}

}  // namespace
