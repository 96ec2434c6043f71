#pragma once

namespace Engine {

// What the consent SDK knows of the player's consent.
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

}  // namespace Engine
