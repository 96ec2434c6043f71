#pragma once

namespace Engine {

// The ears of the current world: one volume over everything it plays (the game's sound toggle sets 0
// or 1).
class AudioListener {
public:
    static float volume();
    static void SetVolume(float volume);  // clamped to [0, 1]
};

}  // namespace Engine
