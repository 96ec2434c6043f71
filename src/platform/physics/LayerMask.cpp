/*
 * Keeps one process-wide table of layer names, indexed by layer number, and turns names into
 * numbers and bit masks. Define fills it after checking range, built-in names and duplicates; the
 * lookups scan or index the same table. It has no lock, so definitions belong before any
 * concurrent use.
 */
#include "platform/physics/LayerMask.h"

#include "platform/io/Log.h"

#include <array>

namespace Engine {
namespace {

using LayerNames = std::array<std::string, LayerMask::LayerCount>;

constexpr std::array<std::string_view, 6> kBuiltIns = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};

LayerNames BuiltIns() {
    LayerNames names;
    for (size_t i = 0; i < kBuiltIns.size(); ++i) names[i] = kBuiltIns[i];
    return names;
}

// Built on first use, so calls from other static initialisers find it ready.
LayerNames& Names() {
    static LayerNames names = BuiltIns();
    return names;
}

// A negative layer becomes a huge size_t and fails the bound check.
bool IsBuiltIn(int layer) {
    return static_cast<size_t>(layer) < kBuiltIns.size() && !kBuiltIns[static_cast<size_t>(layer)].empty();
}

}  // namespace

void LayerMask::Define(int layer, std::string name) {
    if (layer < 0 || layer >= LayerCount) {
        Log::Error("Layer index {} is out of range (0 to {}); \"{}\" is not defined.", layer, LayerCount - 1, name);
        return;
    }
    if (IsBuiltIn(layer)) {
        Log::Error("Layer {} is the built-in layer \"{}\" and cannot be renamed to \"{}\".", layer,
                   Names()[static_cast<size_t>(layer)], name);
        return;
    }
    // Giving a layer the name it already has is allowed, and an empty name skips the duplicate
    // check, since many layers may be unnamed.
    if (const int existing = NameToLayer(name); !name.empty() && existing >= 0 && existing != layer) {
        Log::Error("Layer name \"{}\" is already used by layer {}.", name, existing);
        return;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

int LayerMask::NameToLayer(std::string_view name) {
    // Otherwise an empty name would match the first unnamed layer.
    if (name.empty()) return -1;
    const LayerNames& names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LayerCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // Unsigned, so that shifting into bit 31 is well defined. "Default" and "Water" are layers 0
    // and 4: 1 | 16 = 17.
    unsigned mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0)
            Log::Warning("LayerMask.GetMask: there is no layer named \"{}\".", name);
        else
            mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

void LayerMask::ResetForTests() { Names() = BuiltIns(); }

}  // namespace Engine
