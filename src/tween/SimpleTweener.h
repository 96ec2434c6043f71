#pragma once

#include "platform/core/Component.h"
#include "platform/core/PoolAllocator.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "tween/Getter.h"
#include "tween/Setter.h"
#include "tween/Tween.h"
#include "tween/TweenColor.h"
#include "tween/TweenFloat.h"
#include "tween/TweenInt.h"
#include "tween/TweenVector2.h"
#include "tween/TweenVector3.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Quillfen::SimpleTween {

// Runs every tween once per frame. Lives on its own "TweenHandler" object, made by the first AddTween
// of a scene; a scene change destroys it together with the tweens it was running.
class SimpleTweener : public Engine::Component {
public:
    int32_t activeTweens = 0;
    std::vector<std::shared_ptr<Tween>> tweens;

    // The current world's scheduler; null until its first AddTween and once its holder is destroyed.
    static SimpleTweener* instance();

    SimpleTweener() = default;
    SimpleTweener(const SimpleTweener&) = delete;  // a copy would run the same tweens twice

    // Reads the start value once, writes it at once and schedules the tween; null for a type other
    // than float, int, Vector2, Vector3 and Color.
    template <typename T>
    static std::shared_ptr<Tween> AddTween(Getter<T> getter, Setter<T> setter, T end, float duration);
    // Stops a tween where it is: no final value, no callback.
    static void RemoveTween(const std::shared_ptr<Tween>& tween);

    void Update() override;

private:
    // The tween class for a value type, tested in this order; void when the type is not supported.
    template <typename T>
    using TweenClass = std::conditional_t<
        std::is_same_v<T, float>, TweenFloat,
        std::conditional_t<
            std::is_same_v<T, int>, TweenInt,
            std::conditional_t<
                std::is_same_v<T, Engine::Vector2>, TweenVector2,
                std::conditional_t<std::is_same_v<T, Engine::Vector3>, TweenVector3,
                                   std::conditional_t<std::is_same_v<T, Engine::Color>, TweenColor, void>>>>>;

    static constexpr size_t kNoPass = static_cast<size_t>(-1);

    // The scheduler of the running world, made on demand; null when no world is running.
    static SimpleTweener* LiveScheduler(bool create);
    static void LogUnsupported(const std::type_info& type);
    static bool Accepts(bool hasGetter, bool hasSetter);
    void Remove(const Tween* tween);

    // Position of the tween being stepped by the running pass, so removals made from its setter or
    // callback never shift the pass onto a different tween.
    size_t pass_ = kNoPass;
    bool passTweenRemoved_ = false;

    ENGINE_FIELDS(SimpleTweener, Engine::Component, activeTweens);
};

template <typename T>
std::shared_ptr<Tween> SimpleTweener::AddTween(Getter<T> getter, Setter<T> setter, T end, float duration) {
    SimpleTweener* scheduler = LiveScheduler(true);
    if (!scheduler) return nullptr;
    using Class = TweenClass<T>;
    if constexpr (std::is_void_v<Class>) {
        LogUnsupported(typeid(T));
        return nullptr;
    } else {
        if (!Accepts(bool(getter), bool(setter))) return nullptr;
        // Pooled: pop-ups and counters make tweens throughout a run.
        std::shared_ptr<Tween> tween =
            std::allocate_shared<Class>(Engine::PoolAllocator<Class>{}, std::move(setter), getter(), end, duration);
        scheduler->tweens.push_back(tween);
        return tween;
    }
}

}  // namespace Quillfen::SimpleTween
