/*
 * Cycles through a palette by blending between two indexes and keeps the result in the world's
 * ColorsState, which the static getters and the painting read. Start picks the first pair of
 * indexes; Update then advances the clock, lets ChangeColor recompute the blend, and paints from
 * the stored colours. The blend advances before the check for a running game, so the colours keep
 * drifting in the menus.
 */
#include "world/ColorsManager.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/math/Mathf.h"
#include "platform/random/Random.h"
#include "platform/render/Material.h"
#include "run/RunRecord.h"
#include "world/ColorsState.h"

namespace Quillfen::Vorlane {
namespace {

ColorsState& State() { return Engine::World::Current().Get<ColorsState>(); }

Engine::Color Blend(Engine::Color a, Engine::Color b, float u) {
    return {Engine::Mathf::LerpUnclamped(a.r, b.r, u), Engine::Mathf::LerpUnclamped(a.g, b.g, u),
            Engine::Mathf::LerpUnclamped(a.b, b.b, u), Engine::Mathf::LerpUnclamped(a.a, b.a, u)};
}

Engine::Color Complement(Engine::Color c) {
    float h = 0, s = 0, v = 0;
    Engine::Color::RGBToHSV(c, h, s, v);
    h += 0.5f;
    // Hue is a fraction of a turn, so 0.7 becomes 1.2 and wraps to 0.2.
    if (h > 1) h -= 1;
    Engine::Color out = Engine::Color::HSVToRGB(h, s, v, true);
    out.a = 1;
    return out;
}

void Paint(const std::vector<std::shared_ptr<Engine::Material>>& materials, Engine::Color color) {
    for (const auto& material : materials)
        if (material) material->SetColor(color);
}

}  // namespace

Engine::Color ColorsManager::currentColor() { return State().currentColor; }
Engine::Color ColorsManager::currentColor2() { return State().currentColor2; }

// Needs a non-empty palette, which both callers check first.
int ColorsManager::NextColorIndex() const {
    const int size = static_cast<int>(colors.size());
    const int n = Engine::Random::Range(0, size);
    // Stepping past a repeat saves a second draw: with 4 colours, drawing 3 after 3 gives 0. A
    // one-colour palette still yields its only index.
    return n == previousColorIndex ? (n + 1) % size : n;
}

void ColorsManager::Start() {
    if (colors.empty()) {
        Engine::Log::Error("ColorsManager on \"{}\" has an empty palette; the colours stay as they are.", gameObject()->name);
        return;
    }
    previousColorIndex = Engine::Random::Range(0, static_cast<int>(colors.size()));
    nextColorIndex = NextColorIndex();
    State().currentColor = colors[static_cast<size_t>(previousColorIndex)];
    timeSinceLastColorChange = 0;
}

void ColorsManager::Update() {
    const float dt = Engine::Time::deltaTime();
    if (dt > MAX_FRAME_TIME || colors.empty()) return;
    timeSinceLastColorChange += dt;
    ChangeColor();
    if (RunRecord::Current().State() != GameState::Playing) return;
    const ColorsState& state = State();
    Paint(obstaclesMaterial, state.currentColor);
    Paint(tunnelMaterial, state.currentColor2);
}

void ColorsManager::ChangeColor() {
    if (colors.empty()) return;
    if (timeSinceLastColorChange > changeColorSpeed) {
        // Subtracting instead of zeroing carries the overshoot over: at 1 s per transition, 1.03 s
        // starts the next blend at 0.03 s.
        timeSinceLastColorChange -= changeColorSpeed;
        previousColorIndex = nextColorIndex;
        nextColorIndex = NextColorIndex();
    }
    // A non-positive duration would divide by zero: such a palette simply jumps.
    const float u =
        changeColorSpeed > 0 ? Engine::Mathf::Clamp01(timeSinceLastColorChange / changeColorSpeed) : 1.0f;
    ColorsState& state = State();
    state.currentColor =
        Blend(colors[static_cast<size_t>(previousColorIndex)], colors[static_cast<size_t>(nextColorIndex)], u);
    if (counter-- > 0) return;
    // The count runs down to 0 before the next refresh, so 20 means every 21st call.
    counter = framesToChangeSecondColor;
    state.currentColor2 = Complement(state.currentColor);
}

}  // namespace Quillfen::Vorlane
