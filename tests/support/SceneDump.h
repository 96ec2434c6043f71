#pragma once

#include <string>

namespace Engine {
class World;
}

// A stable text form of everything a world's scene holds: every object depth first from the roots in
// creation order, with its activity, layer, tag and transform, and its components with their settings.
// Meshes, materials, sprites and sound clips are numbered where they first appear, so that sharing
// shows; references name the object they point at by its path. Numbers are rounded to four places, so
// that the text does not hang on the last bit of a float.
class SceneDump {
public:
    static std::string Of(const Engine::World& world);
};
