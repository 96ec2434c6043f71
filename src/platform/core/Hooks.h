#pragma once

#include <cstdint>

namespace Engine {

// Which per-tick hooks a component type overrides; only those are called by the frame loop.
enum Hook : uint8_t {
    HookUpdate = 1 << 0,
    HookFixedUpdate = 1 << 1,
    HookLateUpdate = 1 << 2,
};

}  // namespace Engine
