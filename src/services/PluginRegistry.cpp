/*
 * Keeps one list of shared plugin classes per world, searched by exact name; FindClass is the
 * static way in and copes with having no world.
 */
#include "services/PluginRegistry.h"

#include "platform/core/World.h"

#include <algorithm>

void PluginRegistry::Register(std::shared_ptr<PluginClass> pluginClass) {
    if (!pluginClass) return;
    // Removing first keeps names unique. Registering the same object again works too, since the
    // parameter still owns it while the old entry goes.
    Unregister(pluginClass->className());
    classes_.push_back(std::move(pluginClass));
}

void PluginRegistry::Unregister(std::string_view className) {
    std::erase_if(classes_, [&](const std::shared_ptr<PluginClass>& c) { return c->className() == className; });
}

std::shared_ptr<PluginClass> PluginRegistry::Find(std::string_view className) const {
    const auto it = std::find_if(classes_.begin(), classes_.end(),
                                 [&](const std::shared_ptr<PluginClass>& c) { return c->className() == className; });
    return it == classes_.end() ? nullptr : *it;
}

std::shared_ptr<PluginClass> PluginRegistry::FindClass(std::string_view className) {
    Engine::World* world = Engine::World::CurrentOrNull();
    return world ? world->Get<PluginRegistry>().Find(className) : nullptr;
}
