#pragma once

namespace Headless {

// Which runs the autopilot starts: level runs, endless runs, or the two in turn.
enum class RunMode { Level, Endless, Mixed };

}  // namespace Headless
