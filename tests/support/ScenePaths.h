#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

#include <string>

// An object's path from its scene root, as failures name it.
inline std::string PathOf(const Engine::GameObject* go) {
    std::string path = go->name;
    for (const Engine::Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}
