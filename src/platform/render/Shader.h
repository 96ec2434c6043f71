#pragma once

#include "platform/math/Vector4.h"

#include <string_view>

namespace Engine {

// Values every shader can read ("_ZOffset", "_Bend", ...), kept per world by ShaderGlobals. A value
// never set reads as 0. Setting by name needs no allocation once the name is known; the id overloads
// skip the name lookup altogether.
class Shader {
public:
    // A stable id for a property name, the same in every world for the life of the process.
    static int PropertyToID(std::string_view name);

    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalFloat(int id, float value);
    static float GetGlobalFloat(std::string_view name);
    static float GetGlobalFloat(int id);

    static void SetGlobalVector(std::string_view name, Vector4 value);
    static void SetGlobalVector(int id, Vector4 value);
    static Vector4 GetGlobalVector(std::string_view name);
    static Vector4 GetGlobalVector(int id);
};

}  // namespace Engine
