#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

// The 32 collision layers by name. Names are build configuration, the same for every world, so they
// live for the whole process; the game defines its own layers once at start-up.
class LayerMask {
public:
    static constexpr int LayerCount = 32;
    static constexpr int AllLayers = ~0;
    static constexpr int DefaultRaycastLayers = ~(1 << 2);  // everything but "Ignore Raycast"

    // Names a game layer. The built-in layers ("Default", "TransparentFX", "Ignore Raycast", "Water",
    // "UI") cannot be renamed, and a name names one layer only.
    static void Define(int layer, std::string name);

    // The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    // The layer's name, or the empty string for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // The mask with a bit for each named layer; unknown names are logged and add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);

    // Back to the built-in layers only, so tests do not see each other's definitions.
    static void ResetForTests();
};

}  // namespace Engine
