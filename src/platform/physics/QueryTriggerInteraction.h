#pragma once

namespace Engine {

// Whether a physics query hits trigger colliders: as the world's default says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace Engine
