/*
 * Answers each request with one shared placeholder sprite, created at construction, and remembers
 * the reported names; different sprites with the same name therefore share a single log entry.
 */
#include "app/MissingSprites.h"

#include "platform/io/Log.h"
#include "platform/ui/Sprite.h"

namespace Desktop {

MissingSprites::MissingSprites() : placeholder_(Engine::Sprite::Placeholder("MissingSprite")) {}

const std::shared_ptr<Engine::Sprite>& MissingSprites::StandIn(const Engine::Sprite& sprite) {
    if (!reported_.contains(sprite.name())) {  // looked up first: every frame asks again
        reported_.insert(sprite.name());
        Engine::Log::Error("The UI shows the sprite \"{}\", which has no pixels; it is drawn as a checkerboard",
                           sprite.name());
    }
    return placeholder_;
}

}  // namespace Desktop
