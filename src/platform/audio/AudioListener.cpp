/*
 * Passes the listener volume to and from the current world's mixer; with no current world, reading
 * gives 1 and setting does nothing.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

namespace Engine {

float AudioListener::volume() {
    World* w = World::CurrentOrNull();
    return w ? w->Get<AudioSystem>().listenerVolume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    if (World* w = World::CurrentOrNull()) w->Get<AudioSystem>().SetListenerVolume(volume);
}

}  // namespace Engine
