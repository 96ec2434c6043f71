/*
 * Finds a static method by exact name and hands it the arguments unchecked, so each handler must
 * know their count and types.
 */
#include "services/PluginClass.h"

#include "platform/io/Log.h"

#include <algorithm>

// Duplicates are kept, but the first one added is the one called.
void PluginClass::AddStaticMethod(std::string name, StaticMethod method) {
    methods_.push_back({std::move(name), std::move(method)});
}

bool PluginClass::CallStatic(std::string_view method, const PluginArgs& args) const {
    const auto it = std::find_if(methods_.begin(), methods_.end(), [&](const NamedMethod& m) { return m.name == method; });
    if (it == methods_.end()) {
        Engine::Log::Error("Plugin class {} has no static method {}; call skipped", className_, method);
        return false;
    }
    it->call(args);
    return true;
}
