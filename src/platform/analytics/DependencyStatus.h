#pragma once

namespace Engine {

// What the analytics service's start-up check found.
enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing };

}  // namespace Engine
