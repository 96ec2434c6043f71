#pragma once

#include "platform/core/WorldSystem.h"
#include "services/PluginClass.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The native plugin classes the platform bridge can reach, by fully qualified class name. Stands in
// for the phone's Java class lookup: the desktop registers its own implementations here.
class PluginRegistry : public Engine::WorldSystem {
public:
    // Replaces a class registered under the same name.
    void Register(std::shared_ptr<PluginClass> pluginClass);
    void Unregister(std::string_view className);
    std::shared_ptr<PluginClass> Find(std::string_view className) const;

    // The current world's class of that name; null when there is none or no world runs.
    static std::shared_ptr<PluginClass> FindClass(std::string_view className);

private:
    std::vector<std::shared_ptr<PluginClass>> classes_;
};
