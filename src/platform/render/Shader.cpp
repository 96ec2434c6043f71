/*
 * Interns property names as ids and routes the global getters and setters to the current world's
 * ShaderGlobals. An id is the name's index in a process-wide list that only grows, which keeps it
 * stable. Calls by name intern the name on the way, even when reading; calls by id pass through
 * Known first.
 */
#include "platform/render/Shader.h"

#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/render/ShaderGlobals.h"

#include <mutex>
#include <string>
#include <vector>

namespace Engine {
namespace {

// Names are interned once for the whole process, so an id cached in a static stays valid in every
// world; the values themselves live in each world.
struct PropertyNames {
    std::mutex mutex;
    std::vector<std::string> names;  // index = id
};

PropertyNames& Names() {
    static PropertyNames names;
    return names;
}

// An id that was never handed out is logged; the setters then do nothing and the getters return a
// default value.
bool Known(int id) {
    PropertyNames& table = Names();
    {
        std::lock_guard lock(table.mutex);
        if (id >= 0 && static_cast<size_t>(id) < table.names.size()) return true;
    }
    // The lock has ended with the block above, so logging does not hold up other threads that need
    // the names.
    Log::Error("Shader global: {} is not a property id", id);
    return false;
}

ShaderGlobals& Globals() { return World::Current().Get<ShaderGlobals>(); }

}  // namespace

int Shader::PropertyToID(std::string_view name) {
    PropertyNames& table = Names();
    // One lock covers both search and append, so two threads asking for the same new name get the
    // same id. With two names known, a new one gets id 2.
    std::lock_guard lock(table.mutex);
    for (size_t i = 0; i < table.names.size(); ++i)
        if (table.names[i] == name) return static_cast<int>(i);
    table.names.emplace_back(name);
    return static_cast<int>(table.names.size() - 1);
}

void Shader::SetGlobalFloat(std::string_view name, float value) { Globals().SetFloat(PropertyToID(name), value); }

void Shader::SetGlobalFloat(int id, float value) {
    if (Known(id)) Globals().SetFloat(id, value);
}

float Shader::GetGlobalFloat(std::string_view name) { return Globals().GetFloat(PropertyToID(name)); }

float Shader::GetGlobalFloat(int id) { return Known(id) ? Globals().GetFloat(id) : 0.0f; }

void Shader::SetGlobalVector(std::string_view name, Vector4 value) { Globals().SetVector(PropertyToID(name), value); }

void Shader::SetGlobalVector(int id, Vector4 value) {
    if (Known(id)) Globals().SetVector(id, value);
}

Vector4 Shader::GetGlobalVector(std::string_view name) { return Globals().GetVector(PropertyToID(name)); }

Vector4 Shader::GetGlobalVector(int id) { return Known(id) ? Globals().GetVector(id) : Vector4{}; }

}  // namespace Engine
