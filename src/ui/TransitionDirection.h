#pragma once

namespace Quillfen::Vorlane {

// The direction of a screen transition.
enum class TransitionDirection : int { Forward = 0, Back = 1 };

}  // namespace Quillfen::Vorlane
